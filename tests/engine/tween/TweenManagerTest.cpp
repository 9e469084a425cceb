#include "engine/tween/TweenManager.h"

#include "engine/core/Engine.h"
#include "tests/CaseName.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

using namespace engine;

namespace {

struct EaseCase {
    Ease ease;
    float t;
    float expected;
};

class EaseValues : public testing::TestWithParam<EaseCase> {};

struct TweenTest : testing::Test {
    Engine engine;
    TweenManager& tweens = engine.Tweens();
    GameObject& object = engine.GetScene().CreateObject("o");
    Transform& transform = object.GetTransform();

    void Run(int frames, float dt) {
        for (int i = 0; i < frames; ++i)
            engine.Frame(dt);
    }
};

} // namespace

TEST_P(EaseValues, AtKeyPoints) {
    const EaseCase& c = GetParam();
    EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-4f);
}

std::string EaseName(Ease ease) {
    static const char* const names[] = {"Linear",     "InQuad", "OutQuad", "InOutQuad", "InCubic", "OutCubic",
                                        "InOutCubic", "InSine", "OutSine", "InOutSine", "OutBack"};
    return names[static_cast<int>(ease)];
}

INSTANTIATE_TEST_SUITE_P(
    Tween, EaseValues,
    testing::Values(EaseCase{Ease::Linear, 0.25f, 0.25f}, EaseCase{Ease::InQuad, 0.5f, 0.25f},
                    EaseCase{Ease::OutQuad, 0.5f, 0.75f}, EaseCase{Ease::OutQuad, 1.0f, 1.0f},
                    EaseCase{Ease::InOutQuad, 0.25f, 0.125f}, EaseCase{Ease::InOutQuad, 0.75f, 0.875f},
                    EaseCase{Ease::InCubic, 0.5f, 0.125f}, EaseCase{Ease::OutCubic, 0.5f, 0.875f},
                    EaseCase{Ease::InOutCubic, 0.75f, 0.9375f}, EaseCase{Ease::InSine, 0.5f, 0.29289f},
                    EaseCase{Ease::OutSine, 0.5f, 0.70711f}, EaseCase{Ease::InOutSine, 0.5f, 0.5f},
                    EaseCase{Ease::InOutSine, 0.25f, 0.14645f},
                    // OutBack overshoots past 1 before it settles on exactly 1.
                    EaseCase{Ease::OutBack, 0.5f, 1.08770f}, EaseCase{Ease::OutBack, 1.0f, 1.0f},
                    EaseCase{Ease::OutBack, 0.0f, 0.0f},
                    // Out-of-range progress is clamped.
                    EaseCase{Ease::OutBack, 1.5f, 1.0f}, EaseCase{Ease::InQuad, -1.0f, 0.0f}),
    [](const auto& info) { return EaseName(info.param.ease) + "At" + casename::Number(info.param.t); });

TEST_F(TweenTest, DefaultEaseIsOutQuadAndStartValueIsReadWhenTheTweenBegins) {
    transform.SetLocalScale(glm::vec3(2.0f));
    tweens.Scale(transform, 4.0f, 1.0f).SetDelay(0.5f);
    transform.SetLocalScale(glm::vec3(1.0f)); // before the delay is over: this is the start value
    Run(2, 0.25f);
    EXPECT_FLOAT_EQ(transform.LocalScale().x, 1.0f);
    Run(2, 0.25f); // half way: out-quad gives 0.75 of the way
    EXPECT_FLOAT_EQ(transform.LocalScale().x, 1.0f + 3.0f * 0.75f);
    Run(2, 0.25f);
    EXPECT_EQ(transform.LocalScale(), glm::vec3(4.0f));
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, RealTimeTweensRunWhileThePauseHoldsScaledOnes) {
    float real = 0.0f;
    float scaled = 0.0f;
    tweens.Float(0.0f, 1.0f, 1.0f, [&](float v) { real = v; }).SetEase(Ease::Linear).SetRealTime();
    tweens.Float(0.0f, 1.0f, 1.0f, [&](float v) { scaled = v; }).SetEase(Ease::Linear);
    engine.GetTime().SetTimeScale(0.0f);
    Run(2, 0.25f);
    EXPECT_FLOAT_EQ(real, 0.5f);
    EXPECT_FLOAT_EQ(scaled, 0.0f);
    engine.GetTime().SetTimeScale(1.0f);
    Run(1, 0.25f);
    EXPECT_FLOAT_EQ(real, 0.75f);
    EXPECT_FLOAT_EQ(scaled, 0.25f);
}

TEST_F(TweenTest, YoyoLoopsComeBackAndEndWhereTheyBegan) {
    transform.SetLocalScale(glm::vec3(1.0f));
    int completed = 0;
    tweens.Scale(transform, 2.0f, 0.5f).SetEase(Ease::Linear).SetLoops(4, LoopType::Yoyo).OnComplete([&] {
        ++completed;
    });
    Run(2, 0.25f);
    EXPECT_FLOAT_EQ(transform.LocalScale().x, 2.0f); // end of the first run
    Run(1, 0.25f);
    EXPECT_FLOAT_EQ(transform.LocalScale().x, 1.5f); // coming back
    Run(5, 0.25f);
    EXPECT_EQ(transform.LocalScale(), glm::vec3(1.0f));
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, EndlessLoopsNeverComplete) {
    // A spin: a whole turn about Z every 2 s, restarting each turn.
    TweenHandle spin =
        tweens.RotateBy(transform, {0.0f, 0.0f, 360.0f}, 2.0f).SetEase(Ease::Linear).SetLoops(-1);
    float pulse = 0.0f;
    tweens.Float(0.0f, 1.0f, 1.0f, [&](float v) { pulse = v; })
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Yoyo)
        .OnComplete([] { FAIL() << "an endless tween completed"; });
    Run(401, 0.25f); // 100.25 s
    EXPECT_TRUE(spin.IsActive());
    EXPECT_NEAR(transform.LocalEulerAngles().z, 45.0f, 1e-3f);
    EXPECT_NEAR(pulse, 0.25f, 1e-4f); // loop 100 runs forwards again
    EXPECT_EQ(tweens.ActiveCount(), 2u);
}

TEST_F(TweenTest, CompletionRunsOnceAfterTheFinalValueInCreationOrder) {
    std::vector<std::string> log;
    float value = 0.0f;
    tweens.Float(0.0f, 1.0f, 0.5f, [&](float v) { value = v; }).OnComplete([&] {
        log.push_back("first at " + std::to_string(value));
    });
    tweens.Scale(transform, 3.0f, 0.25f).OnComplete([&] { log.push_back("scale"); }); // ends earlier
    tweens.Float(0.0f, 1.0f, 0.5f, [](float) {}).OnComplete([&] { log.push_back("third"); });
    Run(4, 0.25f);
    EXPECT_EQ(log, (std::vector<std::string>{"scale", "first at " + std::to_string(1.0f), "third"}));
}

TEST_F(TweenTest, KillStopsWhereItIsOrCompletesOnRequest) {
    float value = 0.0f;
    int completed = 0;
    TweenHandle a =
        tweens.Float(0.0f, 1.0f, 1.0f, [&](float v) { value = v; }).SetEase(Ease::Linear).OnComplete([&] {
            ++completed;
        });
    Run(1, 0.25f);
    EXPECT_TRUE(tweens.Kill(a));
    EXPECT_FALSE(a.IsActive());
    EXPECT_FALSE(tweens.Kill(a)); // a second kill is a no-op
    Run(2, 0.25f);
    EXPECT_FLOAT_EQ(value, 0.25f);
    EXPECT_EQ(completed, 0);

    // Completing jumps to the end of the last loop, even before the tween began.
    TweenHandle b = tweens.Float(0.0f, 1.0f, 1.0f, [&](float v) { value = v; })
                        .SetLoops(2, LoopType::Yoyo)
                        .SetDelay(5.0f)
                        .OnComplete([&] { ++completed; });
    value = 0.5f;
    b.Kill(true);
    EXPECT_FLOAT_EQ(value, 0.0f);
    EXPECT_EQ(completed, 1);
    Run(1, 0.25f);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, TweensDieWithTheirTargetAndByKillTarget) {
    GameObject& other = engine.GetScene().CreateObject("other");
    int setterCalls = 0;
    int completed = 0;
    const auto count = [&] { ++completed; };
    TweenHandle onOther = tweens.Float(0.0f, 1.0f, 1.0f, [&](float) { ++setterCalls; }).SetTarget(other);
    tweens.Move(other.GetTransform(), glm::vec3(5.0f), 1.0f).OnComplete(count);
    TweenHandle mine = tweens.Scale(transform, 2.0f, 1.0f).OnComplete(count);
    tweens.MoveLocal(transform, glm::vec3(1.0f), 1.0f).OnComplete(count);
    TweenHandle untied = tweens.Float(0.0f, 1.0f, 1.0f, [](float) {});

    EXPECT_EQ(tweens.KillTarget(object), 2);
    EXPECT_FALSE(mine.IsActive());
    EXPECT_TRUE(untied.IsActive());
    Run(1, 0.25f);
    EXPECT_EQ(setterCalls, 1);
    other.Destroy();
    Run(1, 0.25f); // destroyed at the end of this frame
    Run(4, 0.25f);
    EXPECT_EQ(setterCalls, 2);
    EXPECT_FALSE(onOther.IsActive());
    EXPECT_EQ(completed, 0);
}

TEST_F(TweenTest, PopupChainedInCompletionPeaksAndReturnsOnTime) {
    // A pop: up to 1.25 in 0.15 s, then back to 1 in 0.1 s, the second tween started by the first.
    transform.SetLocalScale(glm::vec3(1.0f));
    tweens.Scale(transform, 1.25f, 0.15f).OnComplete([this] { tweens.Scale(transform, 1.0f, 0.1f); });
    Run(3, 0.05f);
    EXPECT_FLOAT_EQ(transform.LocalScale().x, 1.25f);
    EXPECT_EQ(tweens.ActiveCount(), 1u);
    Run(2, 0.05f);
    EXPECT_FLOAT_EQ(transform.LocalScale().x, 1.0f);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, CompletionMayStartKillAndDestroyFreely) {
    int victimCompleted = 0;
    int spawnedDone = 0;
    std::vector<float> seen;
    TweenHandle victim = tweens.Float(0.0f, 1.0f, 1.0f, [](float) {}).OnComplete([&] { ++victimCompleted; });
    TweenHandle self;
    self = tweens.Scale(transform, 2.0f, 0.25f).OnComplete([&] {
        for (int i = 0; i < 200; ++i) // enough to make the lists grow mid-pass
            tweens.Float(0.0f, 1.0f, 0.25f, [&seen](float v) { seen.push_back(v); }).OnComplete([&] {
                ++spawnedDone;
            });
        self.Kill(true); // already finished: no second completion
        victim.Kill();
        object.Destroy();
        throw std::runtime_error("boom"); // logged, the others go on
    });
    LogCapture capture(engine.GetLog());
    engine.GetLog().SetStderrEnabled(false);
    Run(1, 0.25f);
    EXPECT_TRUE(seen.empty()); // made during the pass: first advance next frame
    EXPECT_EQ(capture.Count(LogLevel::Error, "boom"), 1);
    Run(1, 0.25f);
    EXPECT_EQ(seen.size(), 200u);
    EXPECT_EQ(spawnedDone, 200);
    EXPECT_EQ(victimCompleted, 0);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, JumpHopsAndLandsOnTheTarget) {
    transform.SetPosition({1.0f, 0.0f, 0.0f});
    bool landed = false;
    tweens.Jump(transform, {1.0f, 0.0f, 0.0f}, 0.5f, 1, 1.0f).OnComplete([&] { landed = true; });
    Run(2, 0.25f);
    EXPECT_FLOAT_EQ(transform.Position().y, 0.5f); // the top of the hop at half time
    Run(2, 0.25f);
    EXPECT_TRUE(landed);
    EXPECT_EQ(transform.Position(), glm::vec3(1.0f, 0.0f, 0.0f));

    // Two hops towards a target: on the ground between them, the travel eased.
    tweens.Jump(transform, {3.0f, 0.0f, 0.0f}, 1.0f, 2, 1.0f).SetEase(Ease::Linear);
    Run(1, 0.25f);
    EXPECT_FLOAT_EQ(transform.Position().y, 1.0f);
    Run(1, 0.25f);
    EXPECT_NEAR(transform.Position().y, 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(transform.Position().x, 2.0f);
}

TEST_F(TweenTest, RotationTakesTheShortArcAndAxisMovesLeaveTheOtherCoordinates) {
    transform.SetRotation(Transform::Euler({0.0f, 170.0f, 0.0f}));
    tweens.Rotate(transform, glm::vec3(0.0f, -170.0f, 0.0f), 1.0f).SetEase(Ease::Linear);
    // A selector sliding along x while something else owns its height.
    tweens.MoveAxis(transform, 0, 4.0f, 1.0f).SetEase(Ease::Linear);
    Run(2, 0.25f);
    transform.SetPosition({transform.Position().x, 7.0f, 0.0f});
    Run(2, 0.25f);
    EXPECT_NEAR(Transform::Angle(transform.Rotation(), Transform::Euler({0.0f, -170.0f, 0.0f})), 0.0f, 1e-2f);
    EXPECT_EQ(transform.Position(), glm::vec3(4.0f, 7.0f, 0.0f));

    // Half way the turn went through 180 degrees, not back through 0.
    tweens.RotateLocal(transform, glm::vec3(0.0f, 170.0f, 0.0f), 1.0f).SetEase(Ease::Linear);
    Run(2, 0.25f);
    EXPECT_NEAR(Transform::Angle(transform.LocalRotation(), Transform::Euler({0.0f, 180.0f, 0.0f})), 0.0f,
                1e-2f);
}

// Hundreds of tweens ending on different frames, some killed, one started by a completion:
// every frame applies exactly the live ones in creation order, and each handle's answer
// stays right while the ended ones are swept out of the list.
TEST_F(TweenTest, ManyTweensKeepTheirOrderAndAnswersWhileEndedOnesAreSwept) {
    constexpr int COUNT = 200;
    std::vector<int> applied; // keys whose setter ran this frame, in call order
    struct Expected {
        int key;
        int frames; // frames left in which it is applied
        TweenHandle handle;
    };
    std::vector<Expected> model;
    auto start = [&](int key, int frames) {
        TweenHandle h = tweens.Float(0.0f, 1.0f, 0.1f * static_cast<float>(frames),
                                     [&applied, key](float) { applied.push_back(key); });
        model.push_back({key, frames, h});
        return h;
    };
    for (int key = 0; key < COUNT; ++key) {
        TweenHandle h = start(key, 1 + key % 5);
        if (key == 3) h.OnComplete([&] { start(1000, 2); }); // ends in frame 4
    }
    for (int frame = 1; frame <= 7; ++frame) {
        if (frame == 3)
            for (Expected& e : model)
                if (e.key % 7 == 0 && e.frames > 0) {
                    EXPECT_TRUE(tweens.Kill(e.handle)) << e.key;
                    e.frames = 0;
                }
        std::vector<int> expected;
        for (Expected& e : model)
            if (e.frames > 0) {
                expected.push_back(e.key);
                --e.frames;
            }
        applied.clear();
        Run(1, 0.1f);
        ASSERT_EQ(applied, expected) << "frame " << frame;
        size_t live = 0;
        for (const Expected& e : model) {
            EXPECT_EQ(e.handle.IsActive(), e.frames > 0) << "key " << e.key << " frame " << frame;
            live += e.frames > 0 ? 1 : 0;
        }
        EXPECT_EQ(tweens.ActiveCount(), live) << "frame " << frame;
    }
}
