#include "game/hud/LevelProgressBar.h"

#include "engine/core/Engine.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/hud/CheckpointUI.h"

#include <gtest/gtest.h>

#include <utility>

using namespace game;

namespace {

// A bar 1000 units tall over a level of 30 units with checkpoints at 10 and 20.
class LevelProgressBarTest : public testing::Test {
  protected:
    void SetUp() override {
        engine::Scene& scene = engine.GetScene();
        auto& canvas = engine::RectTransform::Create(scene, "Canvas");
        canvas.Object().AddComponent<engine::Canvas>();
        auto& barRect = engine::RectTransform::Create(scene, "Bar", canvas);
        barRect.SetSizeDelta({40.0f, 1000.0f});
        bar = &barRect.Object().AddComponent<LevelProgressBar>();
        bar->playerIcon = &engine::RectTransform::Create(scene, "Train", barRect);
        bar->finishIcon = &engine::RectTransform::Create(scene, "Finish", barRect);
        bar->finishIcon->SetAnchoredPosition({12.0f, 0.0f});
        bar->metersText =
            &engine::RectTransform::Create(scene, "Meters", canvas).Object().AddComponent<engine::Text>();
        bar->fillerImage =
            &engine::RectTransform::Create(scene, "Fill", barRect).Object().AddComponent<engine::Image>();
        bar->checkPointIconPrefab = {"Checkpoint", [](engine::GameObject& root) -> CheckpointUI& {
                                         root.AddComponent<engine::RectTransform>();
                                         auto& icon = root.AddComponent<CheckpointUI>();
                                         icon.iconImage = &root.AddComponent<engine::Image>();
                                         icon.emptySprite = "empty";
                                         icon.filledSprite = "filled";
                                         icon.iconImage->SetSprite("empty");
                                         return icon;
                                     }};
        bar->Setup(30.0f, {10.0f, 20.0f, 30.0f});
    }

    float TrainY() const { return bar->playerIcon->AnchoredPosition().y; }
    std::string Sprite(size_t i) const { return bar->Checkpoints().at(i)->iconImage->Sprite(); }

    engine::Engine engine;
    LevelProgressBar* bar = nullptr;
};

struct ReportCase {
    const char* name;
    float distance;
    const char* meters;
    float fill;
    float trainY;
};

class LevelProgressBarReport : public LevelProgressBarTest, public testing::WithParamInterface<ReportCase> {};

} // namespace

TEST_F(LevelProgressBarTest, SetupPlacesAnIconPerCheckpointAndTheFinishAtTheTop) {
    // The train climbs the screen, so the bar fills from the bottom up.
    ASSERT_EQ(bar->Checkpoints().size(), 2u) << "the last point is the finish";
    EXPECT_NEAR(bar->Checkpoints()[0]->GetComponent<engine::RectTransform>()->AnchoredPosition().y,
                -500.0f / 3.0f, 0.01f);
    EXPECT_NEAR(bar->Checkpoints()[1]->GetComponent<engine::RectTransform>()->AnchoredPosition().y,
                500.0f / 3.0f, 0.01f);
    EXPECT_EQ(bar->finishIcon->AnchoredPosition(), glm::vec2(12.0f, 500.0f));
    EXPECT_EQ(bar->fillerImage->FillAmount(), 0.0f);
    EXPECT_EQ(bar->playerIcon->GetTransform().SiblingIndex(), bar->GetTransform().ChildCount() - 1)
        << "the train icon is drawn above the checkpoints";
}

TEST_P(LevelProgressBarReport, ShowsTheClampedDistance) {
    const ReportCase& c = GetParam();
    bar->UpdatePlayerPosition(c.distance);
    EXPECT_EQ(bar->metersText->GetText(), c.meters);
    EXPECT_NEAR(bar->fillerImage->FillAmount(), c.fill, 1e-5f);
    EXPECT_NEAR(TrainY(), c.trainY, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(LevelProgressBar, LevelProgressBarReport,
                         testing::Values(ReportCase{"OneDecimal", 12.34f, "12.3 m", 12.34f / 30.0f,
                                                    1000.0f * 12.34f / 30.0f - 500.0f},
                                         ReportCase{"WholeMetres", 7.0f, "7.0 m", 7.0f / 30.0f,
                                                    1000.0f * 7.0f / 30.0f - 500.0f},
                                         ReportCase{"BeyondTheFinish", 45.0f, "30.0 m", 1.0f, 500.0f},
                                         ReportCase{"BehindTheStart", -3.0f, "0.0 m", 0.0f, -500.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelProgressBarTest, PassedCheckpointsStayFilled) {
    bar->UpdatePlayerPosition(9.9f);
    EXPECT_EQ(Sprite(0), "empty");
    bar->UpdatePlayerPosition(10.0f);
    EXPECT_EQ(Sprite(0), "filled");
    bar->Checkpoints()[0]->Empty(); // only Fill is ever called again, and only once
    bar->UpdatePlayerPosition(4.0f);
    bar->UpdatePlayerPosition(12.0f);
    EXPECT_EQ(Sprite(0), "empty");
    bar->Checkpoints()[0]->Fill();
    bar->UpdatePlayerPosition(4.0f);
    EXPECT_EQ(Sprite(0), "filled");
    EXPECT_EQ(Sprite(1), "empty");
}

// A frame that reports the distance already shown touches nothing: no text formatted, no
// icon moved (a stopped train, a run that is over).
TEST_F(LevelProgressBarTest, TheSameDistanceAgainChangesNothing) {
    bar->UpdatePlayerPosition(12.34f);
    bar->metersText->SetText("kept");
    bar->playerIcon->GetTransform().SetLocalPosition({3.0f, 4.0f, 0.0f});
    bar->UpdatePlayerPosition(12.34f);
    bar->UpdatePlayerPosition(45.0f); // beyond the finish...
    bar->metersText->SetText("kept");
    bar->UpdatePlayerPosition(50.0f); // ...shows the finish again
    EXPECT_EQ(bar->metersText->GetText(), "kept");
    bar->UpdatePlayerPosition(29.0f);
    EXPECT_EQ(bar->metersText->GetText(), "29.0 m");
}

// A train creeping forward in small uneven steps, across the points where the tenth shown
// turns over and the midpoints between, and a change to a decimal comma on the way: the label
// always reads the distance as it is, to the tenth.
TEST_F(LevelProgressBarTest, TheLabelFollowsEveryTenthOfACreepingTrain) {
    float distance = 0.0f;
    for (int step = 0; step < 400; ++step) {
        distance += (step % 3 == 0) ? 0.0137f : 0.0049f;
        if (step == 250) engine.GetCulture() = engine::Culture::DecimalComma();
        bar->UpdatePlayerPosition(distance);
        ASSERT_EQ(bar->metersText->GetText(), engine::FormatFixed(distance, 1, engine.GetCulture()) + " m")
            << "at " << distance;
    }
    // Exactly on a midpoint, which goes to the even tenth, just after the tenth above it.
    for (const auto& [above, midpoint] :
         {std::pair{2.27f, 2.25f}, std::pair{0.77f, 0.75f}, std::pair{1.26f, 1.25f}}) {
        bar->UpdatePlayerPosition(above);
        bar->UpdatePlayerPosition(midpoint);
        EXPECT_EQ(bar->metersText->GetText(), engine::FormatFixed(midpoint, 1, engine.GetCulture()) + " m");
    }
}

// The bar keeps its layout between frames but follows a new screen size: a bar as tall as
// the canvas puts the train at its bottom edge at the start for any height.
TEST_F(LevelProgressBarTest, FollowsTheScreenSizeOfABarAsTallAsTheCanvas) {
    auto* barRect = bar->GetComponent<engine::RectTransform>();
    barRect->SetAnchors({0.5f, 0.0f}, {0.5f, 1.0f});
    barRect->SetSizeDelta({40.0f, 0.0f});
    for (glm::vec2 screen :
         {glm::vec2(540.0f, 960.0f), glm::vec2(540.0f, 1400.0f), glm::vec2(800.0f, 600.0f)}) {
        engine.GetInput().SetScreenSize(screen);
        bar->UpdatePlayerPosition(0.0f);
        EXPECT_NEAR(TrainY(), -barRect->Size().y * 0.5f, 0.01f) << screen.x << "x" << screen.y;
        bar->UpdatePlayerPosition(7.5f);
        EXPECT_NEAR(TrainY(), -barRect->Size().y * 0.25f, 0.01f) << screen.x << "x" << screen.y;
    }
}
