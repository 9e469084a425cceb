/*
 * Checks how the train's wagons are built from a save, added, upgraded, given drills and turned
 * back into save data. Two sources of truth meet here: the wagons standing in the scene and the
 * list in the save system. New wagons and upgrades take their tier from the saved list, so changes
 * to the built wagons count for later ones once they have been saved. Damaged saves are repaired
 * while loading, with a single warning.
 */
#include "game/train/PlayerWagons.h"

#include "tests/game/train/TrainTestScene.h"

#include <gtest/gtest.h>

using namespace game;

namespace {

// Reduces wagon data to its tiers, so that whole lists can be compared and printed in one check.
std::vector<int> Tiers(const std::vector<WagonData>& data) {
    std::vector<int> tiers;
    for (const WagonData& wagon : data)
        tiers.push_back(wagon.tier);
    return tiers;
}

// The same list of tiers, but read from the wagons that stand in the scene instead of from save
// data.
std::vector<int> BuiltTiers(const PlayerWagons& wagons) {
    std::vector<int> tiers;
    for (const Wagon* wagon : wagons.wagons)
        tiers.push_back(wagon->WagonTier());
    return tiers;
}

} // namespace

TEST(PlayerWagons, FreshSaveBuildsOneWagonOfTierZeroInTheFirstSlot) {
    TrainTestScene scene;
    // Loads the save system's own starting list instead of using LoadTrain, which would overwrite
    // it with a list from the test.
    scene.wagons->LoadData(scene.Save().playerData.wagons);
    ASSERT_EQ(scene.wagons->wagons.size(), 1u);
    EXPECT_EQ(scene.wagons->CurrentWagonsCount(), 1);
    EXPECT_FALSE(scene.wagons->IsMaxWagons());
    Wagon& wagon = scene.WagonAt(0);
    EXPECT_EQ(wagon.GetTransform().LocalPosition(), glm::vec3(0.0f));
    EXPECT_EQ(wagon.WagonTier(), 0);
    EXPECT_EQ(wagon.Hp(), 100.0f);
    EXPECT_EQ(wagon.blockRenderer->ActiveMaterial()->MainTexture(), "wagon_0");
    // Until the merge inventory exists every wagon carries the drill of an empty cell.
    EXPECT_EQ(wagon.drillDamage, 5.0f);
    EXPECT_TRUE(scene.wagons->HasFreeWagons());
    EXPECT_EQ(scene.wagons->FreeWagonsCount(), 1);
}

TEST(PlayerWagons, FiveWagonsFillTheSlotsAndASixthChangesNothing) {
    TrainTestScene scene;
    // An empty list builds no wagon, so exactly five calls fill the five slots.
    scene.wagons->LoadData({});
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(scene.wagons->IsMaxWagons());
        scene.wagons->AddWagon();
    }
    EXPECT_TRUE(scene.wagons->IsMaxWagons());
    // Counting the scene's objects also catches a wagon or drill that was created but did not get
    // into the wagon list.
    const size_t objects = scene.engine.GetScene().ObjectCount();
    scene.wagons->AddWagon();
    EXPECT_EQ(scene.wagons->wagons.size(), 5u);
    EXPECT_EQ(scene.wagons->CurrentWagonsCount(), 5);
    EXPECT_EQ(scene.engine.GetScene().ObjectCount(), objects) << "no wagon and no new drill model";
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(scene.WagonAt(i).GetTransform().LocalPosition(), scene.wagons->wagonPositions[i]);
}

struct DamagedSaveCase {
    const char* name;
    std::vector<WagonData> saved;
    std::vector<int> builtTiers;
    const char* warning; // logged once
};

class PlayerWagonsDamagedSave : public testing::TestWithParam<DamagedSaveCase> {};

TEST_P(PlayerWagonsDamagedSave, IsRepairedAndLoggedOnce) {
    const DamagedSaveCase& c = GetParam();
    TrainTestScene scene;
    // The capture has to exist before the train is loaded, as the repair logs its warning during
    // the load.
    engine::LogCapture log(scene.engine.GetLog());
    scene.LoadTrain(c.saved);
    EXPECT_EQ(BuiltTiers(*scene.wagons), c.builtTiers);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, c.warning), 1);
    // Counts each warning that mentions the class, so a save with two bad tiers, 7 and 9, must
    // still give one line and not two.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "PlayerWagons"), 1);
}

// Tiers are brought to the nearest valid one: 7 and 9 become 2, -3 becomes 0. Of seven wagons the
// first five stay, one for each slot.
INSTANTIATE_TEST_SUITE_P(
    PlayerWagons, PlayerWagonsDamagedSave,
    testing::Values(DamagedSaveCase{"TierBeyondTheLast",
                                    {WagonData(7), WagonData(9)},
                                    {2, 2},
                                    "tier 7 is outside the tiers 0 to 2"},
                    DamagedSaveCase{"NegativeTier", {WagonData(-3)}, {0}, "tier -3 is outside"},
                    DamagedSaveCase{"SevenWagons",
                                    std::vector<WagonData>(7, WagonData(1)),
                                    {1, 1, 1, 1, 1},
                                    "the save holds 7 wagons; the train keeps the first 5"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PlayerWagons, CurrentTierIsClampedToTheTiersThereAre) {
    TrainTestScene scene;
    scene.Save().SavePlayerWagons({});
    EXPECT_EQ(scene.wagons->CurrentWagonTier(), 0);
    scene.Save().SavePlayerWagons({WagonData(12)});
    // Three tiers are configured, 0 to 2, so a saved 12 counts as 2, and from there no upgrade is
    // left.
    EXPECT_EQ(scene.wagons->CurrentWagonTier(), 2);
    EXPECT_FALSE(scene.wagons->IsUpgradeWagonAvailable());
}

TEST(PlayerWagons, UpgradeGoesOneTierAboveTheSavedOneUntilSaved) {
    TrainTestScene scene;
    scene.LoadTrain({WagonData(0), WagonData(0)});
    scene.WagonAt(0).TakeDamage(30.0f);
    scene.wagons->UpgradeWagons();
    // The second upgrade starts from the same saved tier 0 and arrives at tier 1 again, because
    // nothing was saved in between.
    scene.wagons->UpgradeWagons();
    EXPECT_EQ(BuiltTiers(*scene.wagons), (std::vector<int>{1, 1}));
    // The wagon was down to 70 of 100 hit points and now has the full 160 of tier 1, not 160 less
    // the old damage.
    EXPECT_EQ(scene.WagonAt(0).Hp(), 160.0f) << "a new tier heals";
    EXPECT_EQ(scene.WagonAt(1).blockRenderer->ActiveMaterial()->MainTexture(), "wagon_1");

    // From here on the saved tier is 1, which is what AddWagon reads for the third wagon.
    scene.Save().SavePlayerWagons(scene.wagons->GetWagonsData());
    scene.wagons->AddWagon();
    EXPECT_EQ(BuiltTiers(*scene.wagons), (std::vector<int>{1, 1, 1})) << "a new wagon takes the saved tier";
}

TEST(PlayerWagons, WagonsDataLeavesOutDestroyedWagons) {
    TrainTestScene scene;
    EXPECT_TRUE(scene.wagons->GetWagonsData().empty()) << "before any wagon was made";
    scene.LoadTrain({WagonData(1), WagonData(1), WagonData(1)});
    scene.WagonAt(1).TakeDamage(1000.0f);
    EXPECT_EQ(Tiers(scene.wagons->GetWagonsData()), (std::vector<int>{1, 1}));
    // Three wagons less the destroyed one leave two free, and the turret set below takes one more
    // away.
    EXPECT_EQ(scene.wagons->FreeWagonsCount(), 2);
    scene.WagonAt(0).SetTurretType(WeaponType::Crossbow);
    EXPECT_EQ(scene.wagons->FreeWagonsCount(), 1) << "a wagon with a turret is not free";
}

TEST(PlayerWagons, SetWagonDrillGivesTheLevelsDamageAndOneModel) {
    TrainTestScene scene;
    scene.LoadTrain({WagonData(0), WagonData(0)});
    scene.wagons->SetWagonDrill(1, 2);
    // A lower level replaces the higher one on the same wagon, so both the damage and the model
    // must go back to level 0.
    scene.wagons->SetWagonDrill(1, 0);
    scene.wagons->SetWagonDrill(5, 2); // a cell beyond the train
    // A destroyed object goes at the end of a frame, so the replaced model could still be counted
    // without this one.
    scene.Frames(1);
    Wagon& wagon = scene.WagonAt(1);
    EXPECT_EQ(wagon.drillDamage, content::MergeDrillerPreset::GetDamage(0));
    ASSERT_NE(wagon.drill->currentDrill, nullptr);
    EXPECT_EQ(wagon.drill->currentDrill->Object().Name(), "Drill0");
    int models = 0;
    // The holder is the wagon's own transform in this scene, so its children are filtered by name
    // to count drill models alone.
    for (const engine::Transform* child : wagon.drill->drillHolder->Children())
        models += child->Object().Name().starts_with("Drill") ? 1 : 0;
    EXPECT_EQ(models, 1);
}
