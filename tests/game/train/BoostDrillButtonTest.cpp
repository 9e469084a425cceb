/*
 * Drives the boost button in a small train world and checks its progress bar, its charges and the
 * boost it starts. Progress runs from 0 to 99 and each whole 33 in it is one charge, shown as one
 * lit segment. The first frame fills the bar, so the table test runs no frame and starts empty,
 * while the other tests run one and start with three charges. Tests that follow a boost also load
 * a wagon, since the boost shows on both the mover and the wagons.
 */
#include "game/train/BoostDrillButton.h"

#include "tests/game/train/TrainTestScene.h"

#include <gtest/gtest.h>

using namespace game;

namespace {

constexpr float CHARGE_ALMOST = 30.0f; // of the 33 a charge costs

// Counts the segments switched on in the scene, so that the tests compare what the player sees
// with what Charges() reports.
int ShownSegments(const TrainTestScene& scene) {
    int shown = 0;
    for (const engine::GameObject* segment : scene.segments)
        shown += segment->ActiveSelf() ? 1 : 0;
    return shown;
}

struct ProgressCase {
    const char* name;
    std::vector<float> changes; // from an empty bar
    float progress;
    int charges;
};

class BoostProgress : public testing::TestWithParam<ProgressCase> {};

} // namespace

TEST_P(BoostProgress, ShowsWholeChargesAndTheFill) {
    TrainTestScene scene;
    // The changes are applied one after another, so a case can run into a limit with its second
    // change.
    for (float change : GetParam().changes)
        scene.boost->ChangeProgress(change);
    EXPECT_FLOAT_EQ(scene.boost->Progress(), GetParam().progress);
    EXPECT_EQ(scene.boost->Charges(), GetParam().charges);
    EXPECT_EQ(ShownSegments(scene), GetParam().charges);
    EXPECT_FLOAT_EQ(scene.filler->FillAmount(), GetParam().progress / 99.0f);
}

// 98 + 5 would be 103 and is held at 99, which is three charges; 10 - 40 would be -30 and is held
// at 0. 32.9 fills almost a third of the bar but is no whole charge yet.
INSTANTIATE_TEST_SUITE_P(BoostDrillButton, BoostProgress,
                         testing::Values(ProgressCase{"CappedAt99", {98.0f, 5.0f}, 99.0f, 3},
                                         ProgressCase{"JustShortOfACharge", {32.9f}, 32.9f, 0},
                                         ProgressCase{"OneCharge", {33.0f}, 33.0f, 1},
                                         ProgressCase{"NeverBelowZero", {10.0f, -40.0f}, 0.0f, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BoostDrillButton, StartsFullAndAUseLeavesTwoCharges) {
    TrainTestScene scene;
    scene.Frames(1);
    EXPECT_TRUE(scene.boost->Available());
    EXPECT_EQ(scene.boost->Charges(), 3);
    int uses = 0;
    scene.boost->onBoostUse.AddListener([&] { ++uses; });
    scene.boost->button->Click();
    EXPECT_EQ(uses, 1);
    // A use costs 33: 99 - 33 = 66, which leaves two segments lit and the filler at two thirds.
    EXPECT_FLOAT_EQ(scene.boost->Progress(), 66.0f);
    EXPECT_EQ(ShownSegments(scene), 2);
    EXPECT_FLOAT_EQ(scene.filler->FillAmount(), 66.0f / 99.0f);
}

TEST(BoostDrillButton, ASecondPressDuringTheBoostIsIgnored) {
    TrainTestScene scene;
    scene.LoadTrain({WagonData(0)});
    scene.Frames(1);
    scene.wagons->StartMovement();
    scene.boost->UseBoost();
    EXPECT_FALSE(scene.boost->Available());
    EXPECT_TRUE(scene.WagonAt(0).hasBoost);
    EXPECT_TRUE(scene.movement->hasBoost);
    scene.boost->UseBoost();
    // Three charges less one is two, so the second call cost nothing.
    EXPECT_EQ(scene.boost->Charges(), 2);

    // 0.35 seconds are 42 frames, long enough for the boost to run out and the button to open
    // again.
    scene.Seconds(0.35f);
    EXPECT_TRUE(scene.boost->Available());
    EXPECT_FALSE(scene.WagonAt(0).hasBoost);
    EXPECT_FALSE(scene.movement->hasBoost);
    scene.boost->UseBoost();
    EXPECT_EQ(scene.boost->Charges(), 1);
}

TEST(BoostDrillButton, TheSpaceKeyBoostsWithoutSpendingACharge) {
    TrainTestScene scene;
    scene.LoadTrain({WagonData(0)});
    scene.Frames(1);
    // With the button closed, the boost seen below can come from the key alone.
    scene.boost->SetAvailable(false);
    scene.engine.GetInput().PressKey(engine::Key::Space);
    scene.Frames(1);
    EXPECT_TRUE(scene.movement->hasBoost);
    EXPECT_EQ(scene.boost->Charges(), 3);
}

TEST(BoostDrillButton, WithNoChargeLeftAPressNeitherBoostsNorChargesBelowEmpty) {
    TrainTestScene scene;
    scene.LoadTrain({WagonData(0)});
    scene.Frames(1);
    scene.wagons->StartMovement();
    scene.boost->ChangeProgress(-99.0f);
    scene.boost->ChangeProgress(CHARGE_ALMOST); // short of one charge
    ASSERT_EQ(scene.boost->Charges(), 0);
    int uses = 0;
    scene.boost->onBoostUse.AddListener([&] { ++uses; });
    scene.boost->button->Click();
    EXPECT_EQ(uses, 0);
    EXPECT_FALSE(scene.movement->hasBoost);
    EXPECT_FALSE(scene.WagonAt(0).hasBoost);
    // A refused press must leave the button open, or it would stay shut with no boost running to
    // open it again.
    EXPECT_TRUE(scene.boost->Available());
    EXPECT_FLOAT_EQ(scene.boost->Progress(), CHARGE_ALMOST);
    EXPECT_EQ(ShownSegments(scene), 0);
}
