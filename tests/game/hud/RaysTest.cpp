/*
 * Checks the rays' two motions, a spin by frame and a scale pulse in unscaled time, and how the
 * pulse restarts when the object is switched off and on.
 */
#include "game/hud/Rays.h"

#include "engine/core/Engine.h"
#include "engine/tween/TweenManager.h"

#include <gtest/gtest.h>

using namespace game;

TEST(Rays, SpinsPerFrameAndPulsesInRealTime) {
    engine::Engine engine;
    engine::GameObject& object = engine.GetScene().CreateObject("rays");
    object.AddComponent<Rays>();
    EXPECT_FLOAT_EQ(object.GetTransform().LocalScale().x, 0.8f);
    engine.GetTime().SetTimeScale(0.0f); // paused: the pulse goes on, the spin is per frame anyway
    for (int i = 0; i < 30; ++i)
        engine.Frame(0.05f);
    // 3 degrees per frame over 30 frames, whatever the frame time.
    EXPECT_NEAR(object.GetTransform().LocalEulerAngles().z, 90.0f, 0.01f);
    EXPECT_FLOAT_EQ(object.GetTransform().LocalScale().x, 1.2f); // 1.5 s: one full pulse
    for (int i = 0; i < 15; ++i)
        engine.Frame(0.05f);
    // Another 0.75 s is half of the way back from 1.2 to 0.8, hence 1.0.
    EXPECT_NEAR(object.GetTransform().LocalScale().x, 1.0f, 0.01f); // on its way back
}

TEST(Rays, SwitchedOffAndOnRestartsFromTheSmallestScale) {
    engine::Engine engine;
    engine::GameObject& object = engine.GetScene().CreateObject("rays");
    object.AddComponent<Rays>();
    for (int i = 0; i < 10; ++i)
        engine.Frame(0.05f);
    object.SetActive(false);
    const float stopped = object.GetTransform().LocalScale().x;
    engine.Frame(0.05f);
    EXPECT_EQ(object.GetTransform().LocalScale().x, stopped);
    object.SetActive(true);
    EXPECT_FLOAT_EQ(object.GetTransform().LocalScale().x, 0.8f);
    // A count of one shows that the old pulse was ended and not left running beside the new one.
    EXPECT_EQ(engine.Tweens().ActiveCount(), 1u);
}
