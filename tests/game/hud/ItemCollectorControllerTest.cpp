/*
 * Spawns three items through the controller and waits for them to reach the collector. The prefab
 * is built in code, and the action passed to SpawnItem counts arrivals, so one call with a count
 * of 3 has to run it three times.
 */
#include "game/hud/ItemCollectorController.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

using namespace game;

TEST(ItemCollectorController, SpawnsCountItemsUnderTheCameraAndRunsTheActionForEach) {
    engine::Engine engine;
    engine::GameObject& camera = engine.GetScene().CreateObject("camera");
    camera.AddComponent<engine::Camera>().isMain = true;
    engine::GameObject& collector = engine.GetScene().CreateObject("collector");
    ItemCollectorController& controller =
        engine.GetScene().CreateObject("spawner").AddComponent<ItemCollectorController>();
    controller.itemPrefab = {"gem", [](engine::GameObject& root) -> CollectableItem& {
                                 return root.AddComponent<CollectableItem>();
                             }};
    controller.SetCollector(&collector.GetTransform());
    int arrived = 0;
    controller.SpawnItem(
        glm::vec2(0.0f, 3.0f), [&] { ++arrived; }, 3);

    const auto items = engine.GetScene().FindObjectsOfType<CollectableItem>();
    ASSERT_EQ(items.size(), 3u);
    for (CollectableItem* item : items) {
        EXPECT_EQ(item->GetTransform().Parent(), &camera.GetTransform());
        // The camera stands unrotated at the origin, so being its child does not shift the
        // requested world position.
        EXPECT_EQ(item->GetTransform().Position(), glm::vec3(0.0f, 3.0f, 0.0f));
        EXPECT_FALSE(item->IsMoving()); // hopping first
    }
    // Stops after 2 s at the latest, so an item that never arrives fails the count below and does
    // not hang the test.
    for (int i = 0; i < 100 && arrived < 3; ++i)
        engine.Frame(0.02f);
    EXPECT_EQ(arrived, 3);
}
