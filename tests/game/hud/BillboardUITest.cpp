/*
 * Checks that an object with BillboardUI takes on the main camera's orientation during a frame,
 * and does so again after anything has turned. Forward and up are compared together, since forward
 * alone would leave the roll around the view direction open.
 */
#include "game/hud/BillboardUI.h"

#include "engine/core/Engine.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

using namespace game;

TEST(BillboardUI, FacesTheWayTheMainCameraLooks) {
    engine::Engine engine;
    engine::GameObject& cameraObject = engine.GetScene().CreateObject("camera");
    cameraObject.AddComponent<engine::Camera>().isMain = true;
    cameraObject.GetTransform().SetEulerAngles(glm::vec3(40.0f, 20.0f, 0.0f));
    engine::GameObject& bar = engine.GetScene().CreateObject("health bar");
    // Placed off to the side so that copying the camera's rotation differs from turning towards
    // the camera's position.
    bar.GetTransform().SetPosition(glm::vec3(5.0f, 0.0f, 9.0f));
    bar.AddComponent<BillboardUI>();
    engine.Frame(0.02f);
    EXPECT_NEAR(glm::distance(bar.GetTransform().Forward(), cameraObject.GetTransform().Forward()), 0.0f,
                1e-5f);
    EXPECT_NEAR(glm::distance(bar.GetTransform().Up(), cameraObject.GetTransform().Up()), 0.0f, 1e-5f);
}

// Frames where nothing turns leave the bar as it is; then the camera turns, the enemy carrying
// the bar turns, and something else turns the bar itself: each time it faces the camera again.
TEST(BillboardUI, FacesTheCameraAgainWhateverTurnsAfterAStill) {
    engine::Engine engine;
    engine::GameObject& cameraObject = engine.GetScene().CreateObject("camera");
    cameraObject.AddComponent<engine::Camera>().isMain = true;
    cameraObject.GetTransform().SetEulerAngles(glm::vec3(40.0f, 20.0f, 0.0f));
    engine::GameObject& enemy = engine.GetScene().CreateObject("enemy");
    // A child of the enemy, so turning the enemy changes the bar's world rotation while its local
    // rotation stays the same.
    engine::GameObject& bar = engine.GetScene().CreateObject("health bar", &enemy.GetTransform());
    bar.AddComponent<BillboardUI>();
    const auto facesTheCamera = [&] {
        return glm::distance(bar.GetTransform().Forward(), cameraObject.GetTransform().Forward()) < 1e-5f &&
               glm::distance(bar.GetTransform().Up(), cameraObject.GetTransform().Up()) < 1e-5f;
    };
    for (int i = 0; i < 3; ++i)
        engine.Frame(0.02f);
    EXPECT_TRUE(facesTheCamera());
    // The third angle adds a roll, which the comparison of the up vectors catches.
    cameraObject.GetTransform().SetEulerAngles(glm::vec3(10.0f, -35.0f, 5.0f));
    engine.Frame(0.02f);
    EXPECT_TRUE(facesTheCamera()) << "after the camera turned";
    enemy.GetTransform().SetEulerAngles(glm::vec3(0.0f, 90.0f, 0.0f));
    engine.Frame(0.02f);
    EXPECT_TRUE(facesTheCamera()) << "after the enemy turned";
    // The identity rotation, w first. Camera and enemy stay still here, so watching just those two
    // would miss this change.
    bar.GetTransform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    engine.Frame(0.02f);
    EXPECT_TRUE(facesTheCamera()) << "after the bar itself was turned";
}
