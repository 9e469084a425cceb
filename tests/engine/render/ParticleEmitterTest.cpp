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

// An emitter at rest plays again when asked: the new burst ages, fades and ends as the first
// did, and its stop action runs again, however long it rested.
TEST(ParticleEmitter, ABurstPlayedAfterARestAgesAndEndsAsTheFirst) {
    Engine engine;
    ParticleEmitter& e = MakeEmitter(engine, ParticleStopAction::None);
    int ends = 0;
    for (int burst = 0; burst < 2; ++burst) {
        if (burst > 0) e.Play();
        ASSERT_EQ(e.Particles().size(), 10u) << burst;
        for (int i = 0; i < 5; ++i)
            engine.Frame(0.1f);
        EXPECT_NEAR(e.Particles()[0].color.w, 0.5f, 1e-3f) << burst;
        for (int i = 0; i < 30; ++i) { // played out, and resting
            engine.Frame(0.1f);
            ends += e.IsAlive() ? 0 : 1;
        }
        EXPECT_FALSE(e.IsAlive()) << burst;
    }
    e.stopAction = ParticleStopAction::Disable;
    e.Play();
    for (int i = 0; i < 11; ++i)
        engine.Frame(0.1f);
    EXPECT_FALSE(e.Object().ActiveSelf()); // the stop action of a burst played after a rest
    EXPECT_GT(ends, 0);
}

// Bursts of uneven lifetimes, a second burst while the first flies, uneven frames and a run
// longer than the emitter keeps unseen: whoever looks only at the end sees exactly what one
// looking every frame sees, particle for particle and bit for bit.
TEST(ParticleEmitter, LookingLateSeesWhatLookingEveryFrameSees) {
    struct Run {
        Engine engine;
        ParticleEmitter* e = nullptr;
    } everyFrame, atTheEnd;
    for (Run* run : {&everyFrame, &atTheEnd}) {
        run->e = &MakeEmitter(run->engine, ParticleStopAction::None);
        run->e->lifetime = 12.0f;
        run->e->lifetimeRandomness = 0.9f;
        run->e->speedRandomness = 0.5f;
        run->e->spreadAngle = 180.0f;
    }
    const int frames = static_cast<int>(ParticleEmitter::MAX_PENDING_STEPS) * 2 + 37;
    for (int i = 0; i < frames; ++i) {
        const float dt = (i % 3 == 0) ? 1.0f / 60.0f : 1.0f / 120.0f;
        for (Run* run : {&everyFrame, &atTheEnd}) {
            if (i == 40 || i == 700) run->e->Emit(7);
            run->engine.Frame(dt);
        }
        (void)everyFrame.e->Particles();
    }
    const std::vector<Particle>& seen = everyFrame.e->Particles();
    const std::vector<Particle>& late = atTheEnd.e->Particles();
    ASSERT_EQ(seen.size(), late.size());
    ASSERT_GT(seen.size(), 3u);
    ASSERT_LT(seen.size(), 24u); // some have died on the way
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].position, late[i].position) << i;
        EXPECT_EQ(seen[i].velocity, late[i].velocity) << i;
        EXPECT_EQ(seen[i].color, late[i].color) << i;
        EXPECT_EQ(seen[i].size, late[i].size) << i;
        EXPECT_EQ(seen[i].age, late[i].age) << i;
    }
}

} // namespace
