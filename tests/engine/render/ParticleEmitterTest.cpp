#include "engine/render/ParticleEmitter.h"

#include "engine/core/Engine.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

ParticleEmitter& MakeEmitter(Engine& engine, ParticleStopAction stopAction) {
    Scene::BuildScope build(engine.GetScene()); // designer values first, then it plays on enable
    GameObject& o = engine.GetScene().CreateObject("burst");
    o.GetTransform().SetPosition({1, 2, 3});
    auto& e = o.AddComponent<ParticleEmitter>();
    e.count = 10;
    e.lifetime = 1.0f;
    e.lifetimeRandomness = 0.0f;
    e.speed = 2.0f;
    e.speedRandomness = 0.0f;
    e.spreadAngle = 0.0f; // straight along forward (+Z)
    e.stopAction = stopAction;
    return e;
}

TEST(ParticleEmitter, BurstMovesFadesAndEndsAfterItsLifetime) {
    Engine engine;
    ParticleEmitter& e = MakeEmitter(engine, ParticleStopAction::Destroy);
    ASSERT_EQ(e.Particles().size(), 10u);
    EXPECT_EQ(e.Particles()[0].position, glm::vec3(1, 2, 3));
    for (int i = 0; i < 5; ++i)
        engine.Frame(0.1f);
    ASSERT_EQ(e.Particles().size(), 10u);
    const Particle& p = e.Particles()[0];
    EXPECT_NEAR(p.position.z, 3.0f + 2.0f * 0.5f, 1e-3f);
    EXPECT_LT(p.position.y, 2.0f); // gravity
    EXPECT_NEAR(p.color.w, 0.5f, 1e-3f);
    EXPECT_NEAR(p.size, (e.size + e.endSize) * 0.5f, 1e-3f);

    engine.GetTime().SetTimeScale(0.0f); // a paused game freezes its effects
    for (int i = 0; i < 10; ++i)
        engine.Frame(0.1f);
    EXPECT_NEAR(e.Particles()[0].age, 0.5f, 1e-3f);
    engine.GetTime().SetTimeScale(1.0f);

    for (int i = 0; i < 6; ++i)
        engine.Frame(0.1f);
    EXPECT_EQ(engine.GetScene().Find("burst"), nullptr); // played out and destroyed itself
}

TEST(ParticleEmitter, DisabledEffectPlaysAgainWhenReactivated) {
    Engine engine;
    ParticleEmitter& e = MakeEmitter(engine, ParticleStopAction::Disable);
    for (int i = 0; i < 11; ++i)
        engine.Frame(0.1f);
    EXPECT_FALSE(e.Object().ActiveSelf());
    EXPECT_FALSE(e.IsAlive());
    e.Object().SetActive(true); // the next volley
    EXPECT_EQ(e.Particles().size(), 10u);
}

} // namespace
