/*
 * Runs the weapon upgrades screen in a small scene and checks the path of a prize: the wheel deals
 * it, its copies fly to the card one by one, each arrival adds to the count, and the fifteenth
 * raises the level and opens a window that stops time. It also covers what the screen does when
 * opened: turning saved surplus into levels, ordering the cards and locking weapons by world. Each
 * test calls Open() before it looks at the menu. Flights and deals take frames, so their results
 * are awaited with RunUntil().
 */
#include "game/meta/WeaponUpgradesMenu.h"

#include "engine/core/GameObject.h"
#include "engine/save/PrefsStore.h"
#include "engine/ui/Text.h"
#include "game/core/SaveRecordJson.h"
#include "game/hud/ProgressBar.h"
#include "game/meta/PrizeCardCollectableItem.h"
#include "game/meta/WeaponLevelUpWindow.h"
#include "tests/game/meta/WeaponsScreenScene.h"

#include <gtest/gtest.h>
#include <set>

using namespace game;
using WT = WeaponType;

namespace {

std::string TextOf(engine::Text* text) {
    return text ? text->GetText() : "<none>";
}

// Returns the union over several deals, so a kind absent from one deal still counts if another
// contains it. Each call replaces the prizes on the wheel.
std::set<WeaponType> DealtKinds(WeaponsScreenScene& scene, int deals) {
    std::set<WeaponType> kinds;
    for (int i = 0; i < deals; ++i) {
        scene.Menu().InitWheel();
        EXPECT_EQ(scene.Wheel().Prizes().size(), 10u);
        for (const auto& prize : scene.Wheel().Prizes())
            kinds.insert(prize->weaponType);
    }
    return kinds;
}

} // namespace

TEST(WeaponUpgradesMenu, StartsFromTheSaveTurningASurplusIntoLevelsAndWritesItBack) {
    // The saved Flamer has level 2 and 31 copies. Two levels take 30 of them, which leaves level 4
    // with one copy. The Crossbow has no saved entry and gets one at zero.
    WeaponsScreenScene scene({{WT::Crossbow}, {WT::Flamer}}, 0, {{WT::Flamer, 2, 31}});
    scene.Open();
    EXPECT_EQ(scene.Data(WT::Flamer).Level, 4);
    EXPECT_EQ(scene.Data(WT::Flamer).Count, 1);
    // Levels are stored from 0 but shown from 1, so level 4 reads "Lv.5".
    EXPECT_EQ(scene.CardLevelText(WT::Flamer), "Lv.5");
    EXPECT_EQ(TextOf(scene.Card(WT::Flamer).levelProgress->progressText), "1/15");
    EXPECT_FALSE(scene.Menu().IsLevelUpWindowShown()) << "no window for levels made at the start";
    const std::vector<WeaponData> expected{{WT::Crossbow, 0, 0}, {WT::Flamer, 4, 1}};
    EXPECT_EQ(scene.Save().playerData.weaponsData, expected);
    const auto stored = PlayerDataFromJson(scene.engine.Prefs().GetString(SaveLoadSystem::PLAYER_DATA_KEY));
    // Has to stop the test on failure, because the next line dereferences the record.
    ASSERT_TRUE(stored.record) << stored.error;
    EXPECT_EQ(stored.record->weaponsData, expected);
}

TEST(WeaponUpgradesMenu, OrdersTheCardsByUnlockWorldKeepingTheConfiguredOrderOfEqualWorlds) {
    WeaponsScreenScene scene({{WT::Drone, 3}, {WT::Plasma, 1}, {WT::Crossbow, 0}, {WT::MiniGun, 1}}, 0);
    scene.Open();
    std::vector<WeaponType> order;
    for (WeaponUpgradeCard* card : scene.Menu().weaponCards)
        order.push_back(card->Type());
    // Plasma and MiniGun share world 1, so they keep their configured order, Plasma first.
    EXPECT_EQ(order, (std::vector<WeaponType>{WT::Crossbow, WT::Plasma, WT::MiniGun, WT::Drone}));
    ASSERT_EQ(scene.Save().playerData.weaponsData.size(), 4u);
    EXPECT_EQ(scene.Save().playerData.weaponsData[1].weaponType, WT::Plasma);
}

// Worlds count from 0 and are shown from 1: unlock world 2 reads "World 3". A weapon is locked
// while the current world is below its unlock world, and equal worlds unlock it.
struct LockCase {
    const char* name;
    int world;
    int unlockWorld;
    bool locked;
    const char* worldText;
};

class WorldLock : public testing::TestWithParam<LockCase> {};

TEST_P(WorldLock, CoversTheCardAndKeepsTheWeaponOffTheWheelUntilItsWorld) {
    const LockCase& c = GetParam();
    // The Crossbow is open from world 0, so the wheel has a weapon to deal even when the MiniGun
    // is locked.
    WeaponsScreenScene scene({{WT::Crossbow, 0}, {WT::MiniGun, c.unlockWorld}}, c.world);
    scene.Open();
    WeaponUpgradeCard& card = scene.Card(WT::MiniGun);
    EXPECT_EQ(card.lockCover->ActiveSelf(), c.locked);
    EXPECT_EQ(card.levelProgress->Object().ActiveSelf(), !c.locked);
    EXPECT_EQ(card.levelText->Object().ActiveSelf(), !c.locked) << "no level under the world's name";
    EXPECT_EQ(TextOf(card.worldLevelText), c.worldText);
    // A set holds a kind at most once, so count() is 0 or 1 however often it was dealt in the 300
    // prizes.
    EXPECT_EQ(DealtKinds(scene, 30).count(WT::MiniGun), c.locked ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(Table, WorldLock,
                         testing::Values(LockCase{"WorldTwoSeenFromWorldOne", 1, 2, true, "World 3"},
                                         LockCase{"WorldTwoReached", 2, 2, false, "World 3"},
                                         LockCase{"WorldOneSeenFromWorldZero", 0, 1, true, "World 2"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WeaponUpgradesMenu, DealsTenPrizesOfTheOnlyUnlockedWeapon) {
    WeaponsScreenScene scene({{WT::Crossbow, 0}, {WT::Plasma, 1}, {WT::Drone, 2}}, 0);
    scene.Open();
    EXPECT_EQ(DealtKinds(scene, 3), std::set<WeaponType>{WT::Crossbow});
    for (const std::string& text : scene.SectorTexts())
        EXPECT_EQ(text.rfind("X", 0), 0u) << text;
}

TEST(WeaponUpgradesMenu, TheFifteenthCopyRaisesTheLevelAndHoldsTimeUntilTheWindowIsClicked) {
    // Fourteen copies are saved, so the single copy won below completes the level. Damage starts
    // at 10 and grows by 2.5 per level, hence 10 and 12.5 in the window.
    WeaponsScreenScene scene({{WT::Crossbow, 0, 10.0f, 2.5f}}, 0, {{WT::Crossbow, 0, 14}});
    scene.Open();
    scene.Win(0, WT::Crossbow, 1);
    ASSERT_TRUE(scene.RunUntil([&] { return scene.Data(WT::Crossbow).Level == 1; }));
    EXPECT_EQ(scene.Data(WT::Crossbow).Count, 0);
    EXPECT_EQ(scene.CardLevelText(WT::Crossbow), "Lv.2");
    ASSERT_TRUE(scene.Menu().IsLevelUpWindowShown());
    WeaponLevelUpWindow& window = *scene.Menu().levelUpWindow;
    EXPECT_EQ(TextOf(window.levelText), "Lv.2") << "the window names the level as the card does";
    EXPECT_EQ(TextOf(window.weaponNameText), "Crossbow");
    EXPECT_EQ(TextOf(window.prevDamageText), "10");
    EXPECT_EQ(TextOf(window.currentDamageText), "12.5");
    EXPECT_EQ(scene.engine.GetTime().TimeScale(), 0.0f);

    // The deal after the win waits for the window: time stands still.
    scene.Frames(240);
    EXPECT_FALSE(scene.Menu().IsIdle());
    // The click must both hide the window and restore the time scale; the hand-out can only finish
    // after that.
    window.Object().GetComponent<engine::Button>()->Click();
    EXPECT_EQ(scene.engine.GetTime().TimeScale(), 1.0f);
    EXPECT_FALSE(scene.Menu().IsLevelUpWindowShown());
    EXPECT_TRUE(scene.RunUntil([&] { return scene.Menu().IsIdle(); }));
    EXPECT_EQ(scene.Save().playerData.weaponsData, (std::vector<WeaponData>{{WT::Crossbow, 1, 0}}));
}

TEST(WeaponUpgradesMenu, LaunchesThreeCopiesAThirdOfASecondApartAndCountsEachOnArrival) {
    WeaponsScreenScene scene({{WT::Crossbow}}, 0);
    scene.Open();
    const float start = scene.engine.GetTime().TimeSinceStart();
    scene.Win(0, WT::Crossbow, 3);
    std::vector<float> launches;
    std::vector<int> counts{0};
    // The condition doubles as a probe: RunUntil() evaluates it repeatedly, and it records launch
    // times and count changes until the menu is idle.
    ASSERT_TRUE(scene.RunUntil([&] {
        const int count = scene.Data(WT::Crossbow).Count;
        // An arrived copy is gone and counted; the others are still on their way.
        while (static_cast<int>(launches.size()) < scene.CopiesInFlight() + count)
            launches.push_back(scene.engine.GetTime().TimeSinceStart() - start);
        if (counts.back() != count) counts.push_back(count);
        return scene.Menu().IsIdle();
    }));
    ASSERT_EQ(launches.size(), 3u);
    // The first copy leaves after a delay of 0.3 seconds, and the others follow at steps of a
    // third. The tolerance allows for launches being noticed only when the condition runs.
    EXPECT_NEAR(launches[0], 0.3f, 0.02f);
    EXPECT_NEAR(launches[1] - launches[0], 1.0f / 3.0f, 0.02f);
    EXPECT_NEAR(launches[2] - launches[1], 1.0f / 3.0f, 0.02f);
    EXPECT_EQ(counts, (std::vector<int>{0, 1, 2, 3})) << "one at a time, as each copy arrives";
}

TEST(WeaponUpgradesMenu, CopiesInFlightAndTheHandOutStandStillWhileTimeIsHeld) {
    WeaponsScreenScene scene({{WT::Crossbow}, {WT::Flamer}}, 0);
    scene.Open();
    scene.Win(0, WT::Crossbow, 3);
    ASSERT_TRUE(scene.RunUntil([&] { return scene.CopiesInFlight() == 1; }));
    scene.Frames(2);
    engine::Transform* copy = nullptr;
    for (engine::Transform* child : scene.Menu().GetTransform().Children())
        if (child->Object().Name() == "PrizeCard") copy = child;
    // Guards the reads of the copy's position below.
    ASSERT_NE(copy, nullptr);
    scene.Menu().ShowLevelUpWindow(scene.Data(WT::Flamer)); // as a level-up of another weapon would
    const glm::vec3 held = copy->Position();
    scene.Frames(240);
    // Exact equality is intended: with time held the copy must not move at all.
    EXPECT_EQ(copy->Position(), held);
    EXPECT_EQ(scene.CopiesInFlight(), 1) << "no further launch while time is held";
    EXPECT_EQ(scene.Data(WT::Crossbow).Count, 0);
    scene.Menu().HideLevelUpWindow();
    EXPECT_TRUE(scene.RunUntil([&] { return scene.Menu().IsIdle(); }));
    // All three copies arrive after the window closes, so holding time delays the hand-out without
    // losing any of it.
    EXPECT_EQ(scene.Data(WT::Crossbow).Count, 3);
}

TEST(WeaponUpgradesMenu, TheLevelUpWindowHoldsTimeOnlyWhileTheScreenShows) {
    WeaponsScreenScene scene({{WT::Crossbow}}, 0);
    scene.Open();
    scene.Menu().ShowLevelUpWindow(scene.Data(WT::Crossbow));
    EXPECT_EQ(scene.engine.GetTime().TimeScale(), 0.0f);
    scene.Screen().SetActive(false); // another screen of the menus
    // Hiding the screen releases time although the window has not been closed; otherwise the other
    // menus would stand still too.
    EXPECT_EQ(scene.engine.GetTime().TimeScale(), 1.0f);
    scene.Screen().SetActive(true);
    // The window is still open when the screen returns, so time is held again until the click.
    EXPECT_TRUE(scene.Menu().IsLevelUpWindowShown());
    EXPECT_EQ(scene.engine.GetTime().TimeScale(), 0.0f);
    scene.Menu().levelUpWindow->Object().GetComponent<engine::Button>()->Click();
    EXPECT_EQ(scene.engine.GetTime().TimeScale(), 1.0f);
    EXPECT_FALSE(scene.Menu().IsLevelUpWindowShown());
}
