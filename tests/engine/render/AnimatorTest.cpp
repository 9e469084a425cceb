/*
 * Drives an Animator through whole engine frames and checks which state it is in, how far the clip
 * has run and how often its events fire. The fixture gives it a looping "Idle" as the default
 * state and a one-second "Attack" with a hit event, then runs one frame so that each test begins
 * in "Idle". Tests set triggers or call Play, step frames and count handler calls.
 */
#include "engine/render/Animator.h"

#include "engine/core/Engine.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// With steps of 0.1 s the hit at 0.45 s falls between two frames, so float rounding cannot decide
// which frame fires it.
constexpr float FRAME = 0.1f;

class AnimatorTest : public testing::Test {
  protected:
    void SetUp() override {
        engine.GetLog().SetStderrEnabled(false);
        animator = &engine.GetScene().CreateObject("zombie").AddComponent<Animator>();
        animator->AddClip("Idle", 2.0f, {}, true);
        animator->SetDefaultState("Idle");
        animator->AddClip("Attack", 1.0f, {{0.45f, "OnAttackHit"}});
        animator->SetEventHandler("OnAttackHit", [this] { ++hits; });
        engine.Frame(FRAME); // starts in the default state
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Frame(FRAME);
    }
    Engine engine;
    Animator* animator = nullptr;
    int hits = 0;
};

TEST_F(AnimatorTest, TriggerStartsTheClipAndItsEventFiresOnceAtItsTime) {
    ASSERT_EQ(animator->CurrentState(), "Idle");
    animator->SetTrigger("Attack");
    EXPECT_TRUE(animator->GetTrigger("Attack"));
    Frames(1); // consumed in the late update: the clip starts at 0
    EXPECT_EQ(animator->CurrentState(), "Attack");
    EXPECT_FALSE(animator->GetTrigger("Attack"));
    EXPECT_FLOAT_EQ(animator->StateTime(), 0.0f);
    Frames(4); // 0.4 s
    EXPECT_EQ(hits, 0);
    Frames(1); // 0.5 s: past the hit moment
    EXPECT_EQ(hits, 1);
    Frames(6); // past the end: back to the default state without firing again
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(animator->CurrentState(), "Idle");
}

TEST_F(AnimatorTest, NothingAdvancesOrFiresWhileTimeScaleIsZero) {
    engine.GetTime().SetTimeScale(0.0f);
    animator->SetTrigger("Attack");
    // The trigger is still consumed at time scale zero: the state changes, but its time stays at
    // 0.
    Frames(20);
    EXPECT_EQ(animator->CurrentState(), "Attack");
    EXPECT_FLOAT_EQ(animator->StateTime(), 0.0f);
    EXPECT_EQ(hits, 0);
    engine.GetTime().SetTimeScale(1.0f);
    Frames(5);
    EXPECT_EQ(hits, 1);
}

TEST_F(AnimatorTest, LoopingClipFiresEveryPassAndItsTriggerDoesNotRestartIt) {
    LogCapture log(engine.GetLog());
    animator->AddClip("Walk", 0.5f, {{0.25f, "Step"}, {0.3f, "Unhandled"}}, true);
    int steps = 0;
    animator->SetEventHandler("Step", [&steps] { ++steps; });
    animator->Play("Walk");
    Frames(3); // 0.3 s
    animator->SetTrigger("Walk");
    animator->SetTrigger("Fire"); // bound to no clip: stays set for the front-end
    Frames(7);                    // 1.0 s in all: two passes
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(animator->CurrentState(), "Walk");
    // This is what shows a restart: one at 0.3 s would also give two steps, but would end at 0.1 s
    // into the clip.
    EXPECT_NEAR(animator->StateTime(), 0.0f, 1e-3f);
    EXPECT_TRUE(animator->GetTrigger("Fire"));
    EXPECT_EQ(log.Count(LogLevel::Warning, "no handler for event \"Unhandled\""), 1);
}

} // namespace
