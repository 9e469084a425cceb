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
    bar.GetTransform().SetPosition(glm::vec3(5.0f, 0.0f, 9.0f));
    bar.AddComponent<BillboardUI>();
    engine.Frame(0.02f);
    EXPECT_NEAR(glm::distance(bar.GetTransform().Forward(), cameraObject.GetTransform().Forward()), 0.0f,
                1e-5f);
    EXPECT_NEAR(glm::distance(bar.GetTransform().Up(), cameraObject.GetTransform().Up()), 0.0f, 1e-5f);
}
