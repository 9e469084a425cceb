/*
 * Drives a progress bar with frames of 0.05 s and watches its image and label. SetProgress changes
 * the label at once and moves the fill towards value / maximum over the given time, so six frames
 * complete a fill of 0.3 s.
 */
#include "game/hud/ProgressBar.h"

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

using namespace game;

namespace {

constexpr float STEP = 0.05f;

class ProgressBarTest : public testing::Test {
  protected:
    void SetUp() override {
        engine::GameObject& object = engine.GetScene().CreateObject("bar");
        image = &object.AddComponent<engine::Image>();
        text = &object.AddComponent<engine::Text>();
        bar = &object.AddComponent<ProgressBar>();
        bar->progressImage = image;
        bar->progressText = text;
        bar->startFillAmount = 0.2f;
        // One frame lets the bar apply startFillAmount before a test reads the image.
        engine.Frame(STEP);
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i)
            engine.Frame(STEP);
    }

    engine::Engine engine;
    engine::Image* image = nullptr;
    engine::Text* text = nullptr;
    ProgressBar* bar = nullptr;
};

} // namespace

TEST_F(ProgressBarTest, FillAnimatesAndTheLabelShowsBothValues) {
    EXPECT_FLOAT_EQ(image->FillAmount(), 0.2f);
    bar->SetProgress(12.0f, 50.0f, 0.3f);
    EXPECT_EQ(text->GetText(), "12/50");
    Run(3);
    EXPECT_GT(image->FillAmount(), 0.2f);
    // Halfway through, the fill lies between the old 0.2 and the target 12 / 50 = 0.24.
    EXPECT_LT(image->FillAmount(), 0.24f);
    Run(3);
    EXPECT_FLOAT_EQ(image->FillAmount(), 0.24f);
    bar->SetProgress(0.125f * 100.0f, 40.0f, 0.3f);
    EXPECT_EQ(text->GetText(), "12.5/40");
}

TEST_F(ProgressBarTest, ANewValueStartsFromWhereTheFillGotTo) {
    bar->SetProgress(40.0f, 50.0f, 0.3f);
    Run(3);
    const float reached = image->FillAmount();
    ASSERT_GT(reached, 0.2f);
    ASSERT_LT(reached, 0.8f);
    bar->SetProgress(25.0f, 50.0f, 0.3f);
    Run(1);
    // Comparing distances to 0.5 works whichever side of it the first fill, on its way to 0.8, had
    // reached.
    EXPECT_LT(std::abs(image->FillAmount() - 0.5f), std::abs(reached - 0.5f)); // on its way to 0.5
    Run(5);
    EXPECT_FLOAT_EQ(image->FillAmount(), 0.5f);
}

TEST_F(ProgressBarTest, ZeroEmptiesAtOnceAndStopsTheRunningFill) {
    bar->SetProgress(40.0f, 50.0f, 0.3f);
    Run(2);
    bar->SetProgress(0.0f, 50.0f, 0.3f);
    EXPECT_EQ(image->FillAmount(), 0.0f);
    // Long enough for the earlier fill to have finished at 0.8 if it were still running.
    Run(6);
    EXPECT_EQ(image->FillAmount(), 0.0f);
    bar->SetProgress(5.0f, 0.0f, 0.3f); // no maximum: full rather than broken
    Run(6);
    EXPECT_EQ(image->FillAmount(), 1.0f);
}
