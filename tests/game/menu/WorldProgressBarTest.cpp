/*
 * Checks a bar that shows progress through a world's levels with checkpoint icons and a filler.
 * SetProgress is called once, the icons are read straight after it, and the filler is read only
 * after half a second of frames because it slides to its value. The marks are compared as one
 * string, with one character for each checkpoint.
 */
#include "game/menu/WorldProgressBar.h"

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/hud/CheckpointUI.h"

#include <gtest/gtest.h>

#include <string>

using namespace game;

namespace {

struct ProgressCase {
    const char* name;
    int currentIndex;
    int lastIndex;
    const char* marks; // per checkpoint: F filled, S selected, E empty, - hidden
    float fill;
};

class WorldProgressBarTest : public testing::TestWithParam<ProgressCase> {
  protected:
    // One more than a world of five levels needs, so the spare checkpoint must be hidden when the
    // last index is 4.
    static constexpr int CHECKPOINTS = 6;

    WorldProgressBarTest() {
        engine::Scene& scene = engine.GetScene();
        auto& rect = engine::RectTransform::Create(scene, "Bar");
        bar = &rect.Object().AddComponent<WorldProgressBar>();
        bar->filler =
            &engine::RectTransform::Create(scene, "Fill", rect).Object().AddComponent<engine::Image>();
        bar->filler->SetFillAmount(0.7f); // whatever the world shown before left
        for (int i = 0; i < CHECKPOINTS; ++i) {
            auto& icon = engine::RectTransform::Create(scene, "Checkpoint", rect);
            auto& checkpoint = icon.Object().AddComponent<CheckpointUI>();
            checkpoint.iconImage = &icon.Object().AddComponent<engine::Image>();
            checkpoint.emptySprite = "E";
            checkpoint.filledSprite = "F";
            checkpoint.selectedSprite = "S";
            // Every checkpoint begins selected, so one that SetProgress failed to update would
            // show up as a stray S.
            checkpoint.Select();
            bar->checkpoints.push_back(&checkpoint);
        }
    }

    std::string Marks() const {
        std::string marks;
        // The sprite names are the mark letters themselves, so joining them gives a string such as
        // FFSEE-; an inactive object adds a dash whatever its sprite.
        for (const CheckpointUI* c : bar->checkpoints)
            marks += c->Object().ActiveSelf() ? c->iconImage->Sprite() : "-";
        return marks;
    }

    engine::Engine engine;
    WorldProgressBar* bar = nullptr;
};

} // namespace

TEST_P(WorldProgressBarTest, MarksTheCheckpointsAtOnceAndMovesTheFillerToTheLevelsShare) {
    const ProgressCase& c = GetParam();
    bar->SetProgress(c.currentIndex, c.lastIndex);
    EXPECT_EQ(Marks(), c.marks);
    for (int i = 0; i < 30; ++i)
        engine.Frame(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(bar->filler->FillAmount(), c.fill);
}

// The fill is the current index over the last one, held at 0 for a locked world's -1: index 2 of 4
// gives 0.5. With a single level both are 0, and the expected fill is 0 and not the NaN of 0 / 0.
INSTANTIATE_TEST_SUITE_P(Progress, WorldProgressBarTest,
                         testing::Values(ProgressCase{"ThirdOfFiveLevels", 2, 4, "FFSEE-", 0.5f},
                                         ProgressCase{"LockedWorldOfFive", -1, 4, "EEEEE-", 0.0f},
                                         ProgressCase{"LockedWorldOfSix", -1, 5, "EEEEEE", 0.0f},
                                         ProgressCase{"LastOfFive", 4, 4, "FFFFS-", 1.0f},
                                         ProgressCase{"PassedWorldOfFive", 5, 5, "FFFFFS", 1.0f},
                                         ProgressCase{"SingleLevelWorld", 0, 0, "S-----", 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });
