#include "game/hud/RotationObject.h"

#include "engine/core/Engine.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

using namespace game;

TEST(RotationObject, TurnsAboutItsOwnAxisByDegreesPerSecond) {
    engine::Engine engine;
    engine::GameObject& object = engine.GetScene().CreateObject("spinner");
    // Tipped forward: its own up is the world's +z and its forward the world's down.
    object.GetTransform().SetLocalEulerAngles(glm::vec3(90.0f, 0.0f, 0.0f));
    RotationObject& spinner = object.AddComponent<RotationObject>();
    spinner.rotationSpeed = 90.0f;
    for (int i = 0; i < 10; ++i)
        engine.Frame(0.1f);
    // A quarter turn about its own up brings forward to its right, the world's +x; a turn
    // about the world's up would have left it pointing down.
    EXPECT_NEAR(glm::distance(object.GetTransform().Forward(), glm::vec3(1.0f, 0.0f, 0.0f)), 0.0f, 1e-4f);
}
