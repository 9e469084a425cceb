/*
 * Plays the popup and fade-in scale animations and samples the scale between frames of 0.05 s.
 */
#include "game/hud/UiAnimationUtils.h"

#include "engine/core/Engine.h"
#include "engine/tween/TweenManager.h"

#include <gtest/gtest.h>

using namespace game;

namespace {
constexpr float STEP = 0.05f;

// Advances the whole engine, so successive calls add up and other running animations move on too.
float ScaleAfter(engine::Engine& engine, engine::Transform& transform, int frames) {
    for (int i = 0; i < frames; ++i)
        engine.Frame(STEP);
    return transform.LocalScale().x;
}
} // namespace

TEST(UiAnimationUtils, PopupPeaksThenReturns) {
    engine::Engine engine;
    engine::Transform& t = engine.GetScene().CreateObject("label").GetTransform();
    UiAnimationUtils::PopupAnimation(t, 1.0f, 1.25f, 0.15f);
    EXPECT_GT(ScaleAfter(engine, t, 1), 1.0f);
    EXPECT_FLOAT_EQ(ScaleAfter(engine, t, 2), 1.25f); // 0.15 s
    EXPECT_LT(ScaleAfter(engine, t, 1), 1.25f);
    // The rise takes the given 0.15 s and the return another 0.1 s.
    EXPECT_FLOAT_EQ(ScaleAfter(engine, t, 1), 1.0f); // 0.25 s
    EXPECT_FALSE(engine.Tweens().ActiveCount());
}

TEST(UiAnimationUtils, FadeInGrowsFromZeroToTheGivenOrOwnScale) {
    engine::Engine engine;
    engine::Transform& own = engine.GetScene().CreateObject("own").GetTransform();
    engine::Transform& given = engine.GetScene().CreateObject("given").GetTransform();
    own.SetLocalScale(glm::vec3(2.0f));
    given.SetLocalScale(glm::vec3(2.0f));
    // A negative target means the transform's own scale, which has to be read before it is set to
    // zero.
    UiAnimationUtils::FadeInScaleAnimation(own, 0.2f, -1.0f);
    UiAnimationUtils::FadeInScaleAnimation(given, 0.2f, 1.0f);
    EXPECT_EQ(own.LocalScale(), glm::vec3(0.0f)); // at once
    const float midway = ScaleAfter(engine, own, 2);
    EXPECT_GT(midway, 0.0f);
    EXPECT_LT(midway, 2.0f);
    EXPECT_FLOAT_EQ(ScaleAfter(engine, own, 2), 2.0f);
    // The frames run for the other transform have finished this one as well.
    EXPECT_EQ(given.LocalScale(), glm::vec3(1.0f));
}
