/*
 * Builds a batch of collectable items from one prefab, sends each to the shared collector and
 * hooks the caller's action to its collection.
 */
#include "game/hud/ItemCollectorController.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"

namespace game {

void ItemCollectorController::SpawnItem(glm::vec2 position, const std::function<void()>& action, int count) {
    if (!itemPrefab) {
        GetEngine().GetLog().Warning("ItemCollectorController on \"" + Object().Name() +
                                     "\": no item template");
        return;
    }
    engine::Camera* camera = engine::Camera::Main(GetEngine());
    // Without a main camera the items are still made, with a null parent.
    engine::Transform* parent = camera ? &camera->GetTransform() : nullptr;
    for (int i = 0; i < count; ++i) {
        CollectableItem& item = GetEngine().GetScene().Instantiate(itemPrefab, glm::vec3(position, 0.0f),
                                                                   glm::quat(1.0f, 0.0f, 0.0f, 0.0f), parent);
        item.Launch(itemCollector, true);
        // Added per item, so a count of 5 registers action on five separate items.
        if (action) item.onCollected.AddListener(action);
    }
}

} // namespace game
