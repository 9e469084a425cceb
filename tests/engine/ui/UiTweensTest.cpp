/*
 * Runs UI tweens through whole engine frames and reads back the properties they moved. Each test
 * builds a canvas with the shared scene helpers, sets known starting values, starts its tweens and
 * steps the engine for a fixed time. One test stops halfway to compare values and tween ownership,
 * the other runs to the end with game time stopped.
 */
#include "engine/ui/UiTweens.h"

#include "UiTestScene.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(UiTweens, EachMovesItsOwnPropertyAndAllAreTiedToTheObject) {
    Engine engine;
    RectTransform& canvas = uitest::MakeCanvas(engine);
    RectTransform& box = uitest::MakeBox(engine, canvas, "box", {0.0f, 0.0f}, {100.0f, 100.0f});
    Image& image = *box.Object().GetComponent<Image>();
    CanvasGroup& group = box.Object().AddComponent<CanvasGroup>();
    RectTransform& label = RectTransform::Create(engine.GetScene(), "label", box);
    Text& text = label.Object().AddComponent<Text>();

    image.SetColor({0.2f, 0.4f, 0.6f, 0.0f});
    image.SetFillAmount(0.0f);
    group.SetAlpha(0.0f);
    text.SetColor({0.0f, 0.0f, 0.0f, 1.0f});
    // Linear easing turns the expected values into plain fractions: at 0.5 s of 1 s the scale from
    // 1 to 2 is 1.5 and the text alpha from 1 to 0 is 0.5.
    UiTweens::Fade(image, 1.0f, 1.0f).SetEase(Ease::Linear);
    UiTweens::Fill(image, 1.0f, 1.0f).SetEase(Ease::Linear);
    UiTweens::Fade(group, 1.0f, 1.0f).SetEase(Ease::Linear);
    UiTweens::AnchoredPosition(box, {200.0f, -100.0f}, 1.0f).SetEase(Ease::Linear);
    UiTweens::Scale(box, 2.0f, 1.0f).SetEase(Ease::Linear);
    UiTweens::Color(text, {1.0f, 0.5f, 0.0f, 0.0f}, 1.0f).SetEase(Ease::Linear);
    // 0.25 is exact in binary, so two such frames add up to exactly 0.5 s, which suits the exact
    // vector comparisons below.
    engine.Frame(0.25f);
    engine.Frame(0.25f);

    EXPECT_EQ(image.Color(), glm::vec4(0.2f, 0.4f, 0.6f, 0.5f)); // the fade keeps r, g, b
    EXPECT_FLOAT_EQ(image.FillAmount(), 0.5f);
    EXPECT_FLOAT_EQ(group.Alpha(), 0.5f);
    EXPECT_EQ(box.AnchoredPosition(), glm::vec2(100.0f, -50.0f));
    EXPECT_EQ(box.Object().GetTransform().LocalScale(), glm::vec3(1.5f));
    EXPECT_EQ(text.Color(), glm::vec4(0.5f, 0.25f, 0.0f, 0.5f));

    // Two tweens on the image and one each on the group, position and scale make five. The text
    // sits on a child object, so killing the box's tweens leaves its tween running.
    EXPECT_EQ(engine.Tweens().KillTarget(box.Object()), 5);
    EXPECT_EQ(engine.Tweens().ActiveCount(), 1u); // the label's colour
}

TEST(UiTweens, RealTimeFadeOfAWindowOverAPausedGame) {
    Engine engine;
    RectTransform& canvas = uitest::MakeCanvas(engine);
    CanvasGroup& window = canvas.Object().AddComponent<CanvasGroup>();
    window.SetAlpha(0.0f);
    engine.GetTime().SetTimeScale(0.0f);
    bool shown = false;
    UiTweens::Fade(window, 1.0f, 0.3f).SetRealTime().OnComplete([&] { shown = true; });
    // 18 frames of 1/60 s cover the 0.3 s fade. At time scale 0 a tween on scaled time would stay
    // at its start.
    for (int i = 0; i < 18; ++i)
        engine.Frame(uitest::FRAME);
    EXPECT_TRUE(shown);
    EXPECT_FLOAT_EQ(window.Alpha(), 1.0f);
}
