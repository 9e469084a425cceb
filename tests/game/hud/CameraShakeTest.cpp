/*
 * Checks that a hit shakes the main camera for a moment, leaves it exactly at rest, and does
 * nothing when the saved settings ask for reduced effects. The fixture builds a scene with the
 * global G, a save system and a shaking camera. The test saves the settings before it starts the
 * shake, then steps the engine and measures how far the camera strays.
 */
#include "game/hud/CameraShake.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "game/core/G.h"
#include "game/core/SaveLoadSystem.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

using namespace game;

namespace {

struct ShakeCase {
    const char* name;
    bool reducedEffects;
};

class CameraShakeTest : public testing::TestWithParam<ShakeCase> {
  protected:
    CameraShakeTest() {
        engine.GetLog().SetStderrEnabled(false);
        engine::Scene& scene = engine.GetScene();
        engine::Scene::BuildScope build(scene);
        G& g = scene.CreateObject("G").AddComponent<G>();
        g.saveSystem = &scene.CreateObject("SaveLoadSystem").AddComponent<SaveLoadSystem>();
        engine::GameObject& camera = scene.CreateObject("BattleCamera");
        camera.GetTransform().SetLocalPosition(REST);
        camera.AddComponent<engine::Camera>().isMain = true;
        shake = &camera.AddComponent<CameraShake>();
    }
    ~CameraShakeTest() override { G::I = nullptr; } // the engine drops the scene without hooks

    glm::vec3 Position() const { return shake->GetTransform().LocalPosition(); }

    static constexpr glm::vec3 REST{0.0f, 11.5f, -5.5f};
    engine::Engine engine;
    CameraShake* shake = nullptr;
};

} // namespace

TEST_P(CameraShakeTest, AWagonHitJoltsTheCameraBrieflyUnlessEffectsAreReduced) {
    SettingsData settings;
    settings.reducedEffects = GetParam().reducedEffects;
    G::I->saveSystem->SaveSettings(settings);
    CameraShake::ShakeMainCamera(engine, CameraShake::WAGON_HIT);
    float furthest = 0.0f;
    for (int i = 0; i < 12; ++i) { // a fifth of a second
        engine.Frame(1.0f / 60.0f);
        // The largest offset is kept because a shaking camera may pass close to its rest position
        // in any single frame.
        furthest = std::max(furthest, glm::length(Position() - REST));
    }
    if (GetParam().reducedEffects) {
        EXPECT_FALSE(shake->IsShaking());
        EXPECT_EQ(furthest, 0.0f);
    } else {
        EXPECT_GT(furthest, 0.02f) << "a hit must show";
        EXPECT_LE(furthest, shake->amplitude * 2.0f);
    }
    // Another 0.5 s, 0.7 s in all, by which time the shake must be over.
    for (int i = 0; i < 30; ++i)
        engine.Frame(1.0f / 60.0f);
    EXPECT_FALSE(shake->IsShaking());
    EXPECT_EQ(Position(), REST) << "the camera comes back exactly where it rests";
}

INSTANTIATE_TEST_SUITE_P(Settings, CameraShakeTest,
                         testing::Values(ShakeCase{"Full", false}, ShakeCase{"Reduced", true}),
                         [](const testing::TestParamInfo<ShakeCase>& info) { return info.param.name; });
