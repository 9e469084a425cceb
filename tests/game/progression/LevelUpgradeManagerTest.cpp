/*
 * Drives the upgrade cards from offer to effect: which cards a train in a given state is offered,
 * how a roll becomes a rarity, and what a chosen card does to the run's records and to the weapons
 * on the wagons. A test registers weapon kinds and loads a train, then takes cards to reach the
 * state it needs. Offers are read from the manager, and results from its weapon records, from the
 * wagons and from the time scale, which is 0 while an offer waits for a choice. Cards are shared
 * objects held by the weapon configuration, so a change to one there shows in later offers.
 */
#include "tests/game/progression/CardsTestScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace game;

namespace {

using Rarity = UpgradeRarity;

// The test framework builds a new fixture for each test, so records, wagons and time scale do not
// carry over from one test to the next.
class CardOffers : public testing::Test {
  protected:
    /// The kinds' names in an offer.
    static std::multiset<std::string> Titles(const std::vector<std::shared_ptr<Upgrade>>& cards) {
        // A multiset keeps duplicates, so a card offered twice shows as a count of 2 instead of
        // vanishing.
        std::multiset<std::string> titles;
        for (const auto& card : cards)
            titles.insert(card->title);
        return titles;
    }
    static bool AllTierCards(const std::vector<std::shared_ptr<Upgrade>>& cards) {
        // The cast is unchecked, so this may be called with weapon cards only. An empty list also
        // gives true, which is why the caller asserts the size first.
        return std::all_of(cards.begin(), cards.end(), [](const auto& card) {
            return static_cast<const WeaponUpgrade&>(*card).IsTierCard() &&
                   card->rarity == Rarity::TierUpgrade;
        });
    }
    // Counts the objects still hanging under the holder. A replaced turret is among them until the
    // frame ends, so run a frame before counting after a replacement.
    size_t Turrets(size_t wagon) { return scene.WagonAt(wagon).turretHolder->Children().size(); }

    CardsTestScene scene;
};

} // namespace

TEST_F(CardOffers, TheFirstOfferOfAnEmptyTrainHoldsThreeOfTheUnlockedTurretsAndPausesTheRun) {
    for (WeaponType type :
         {WeaponType::Crossbow, WeaponType::Flamer, WeaponType::Plasma, WeaponType::MiniGun})
        scene.AddKind(type);
    scene.AddKind(WeaponType::Missile, 3, 1); // not yet unlocked
    scene.AddKind(WeaponType::Drone);         // other weapons come from the second offer on
    scene.LoadTrain({WagonData(0), WagonData(0)});
    std::set<std::string> seen;
    // No card is chosen inside the loop, so the train stays empty and every pass is a first offer
    // again. With an even draw a given kind misses one offer with chance 1/4, so missing all
    // twenty is practically impossible.
    for (int offer = 0; offer < 20; ++offer) {
        const auto cards = scene.manager->GetAvailableUpgrade(3, 2);
        ASSERT_EQ(cards.size(), 3u);
        EXPECT_TRUE(AllTierCards(cards));
        const std::multiset<std::string> titles = Titles(cards);
        for (const std::string& title : titles) {
            EXPECT_TRUE(title.ends_with("_0")) << title;
            EXPECT_EQ(titles.count(title), 1u) << "no card twice";
            seen.insert(title);
        }
    }
    // Equality of the whole set works both ways: each of the four turrets turned up at least once,
    // and neither the locked kind nor the drone turned up at all.
    EXPECT_EQ(seen, (std::set<std::string>{"Crossbow_0", "Flamer_0", "Plasma_0", "MiniGun_0"}))
        << "a random three";
    // Reading an offer leaves the clock alone; showing it is what sets the time scale to 0.
    scene.manager->ShowUpgradeCards(2);
    EXPECT_EQ(scene.engine.GetTime().TimeScale(), 0.0f);
}

TEST_F(CardOffers, WithoutAFreeWagonTheFirstOfferHasNoCardAndTheRunGoesOn) {
    scene.AddKind(WeaponType::Crossbow);
    scene.AddKind(WeaponType::Flamer);
    scene.LoadTrain({WagonData(0)});
    // The crossbow takes the single wagon, so the flamer has no place to go. Its stat cards do not
    // fill the gap here, although a later offer, asked for with 3 instead of 2, does contain them.
    scene.TakeTierCard(WeaponType::Crossbow);
    EXPECT_TRUE(scene.manager->GetAvailableUpgrade(3, 2).empty());
    scene.manager->ShowUpgradeCards(2);
    // An empty offer must not pause: there would be no card whose choice could start the clock
    // again.
    EXPECT_EQ(scene.engine.GetTime().TimeScale(), 1.0f);
}

// One roll and the band it belongs to. The name becomes part of the test's name, so it must be
// unique and made of letters, digits or underscores.
struct RarityCase {
    const char* name;
    int roll;
    Rarity rarity;
};

class RarityDraw : public testing::TestWithParam<RarityCase> {};

TEST_P(RarityDraw, MapsTheRollToItsBand) {
    EXPECT_EQ(LevelUpgradeManager::RarityOf(GetParam().roll), GetParam().rarity);
}

// Each band is checked at its first and last roll, so a limit shifted by one fails. Of the rolls 0
// to 99, 40 are Common, 30 Rare, 20 Epic and 10 Legendary.
INSTANTIATE_TEST_SUITE_P(
    Rolls, RarityDraw,
    testing::Values(RarityCase{"Zero", 0, Rarity::Common}, RarityCase{"R39", 39, Rarity::Common},
                    RarityCase{"R40", 40, Rarity::Rare}, RarityCase{"R69", 69, Rarity::Rare},
                    RarityCase{"R70", 70, Rarity::Epic}, RarityCase{"R89", 89, Rarity::Epic},
                    RarityCase{"R90", 90, Rarity::Legendary}, RarityCase{"R99", 99, Rarity::Legendary}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CardOffers, AFullOfferSharesOneRarityAmongItsStatCards) {
    scene.AddKind(WeaponType::Crossbow);
    scene.LoadTrain({WagonData(0)});
    scene.TakeTierCard(WeaponType::Crossbow);
    // Repeated because separate draws could agree by luck. With bands of 40, 30, 20 and 10 in a
    // hundred, three separate draws match one time in ten (0.064 + 0.027 + 0.008 + 0.001), but
    // hardly ten times in a row.
    for (int offer = 0; offer < 10; ++offer) {
        const auto cards = scene.manager->GetAvailableUpgrade(3, 3);
        ASSERT_EQ(cards.size(), 3u); // the three stat cards
        EXPECT_EQ(cards[0]->rarity, cards[1]->rarity);
        EXPECT_EQ(cards[1]->rarity, cards[2]->rarity);
        EXPECT_NE(cards[0]->rarity, Rarity::TierUpgrade);
    }
}

TEST_F(CardOffers, AfterThreeCardsOfATierOnlyTheNextTierIsOfferedThenTheStatCardsReturn) {
    scene.AddKind(WeaponType::Crossbow);
    scene.LoadTrain({WagonData(0)});
    scene.TakeTierCard(WeaponType::Crossbow);
    scene.TakeStatCard(WeaponType::Crossbow, UpgradeType::Damage, Rarity::Common);
    scene.TakeStatCard(WeaponType::Crossbow, UpgradeType::FireSpeed, Rarity::Rare);
    // A reference, not a copy: it is read again after the next card to see the same record move on
    // to tier 1.
    const UnlockedWeapons& record = *scene.manager->FindUnlocked(WeaponType::Crossbow);
    // Each card taken adds one star: the tier card and two stat cards make 3. Tiers count from 0,
    // so a maxTier of 2 means three tiers.
    EXPECT_EQ(record.GetStars(), 3);
    EXPECT_EQ(record.maxTier, 2);
    auto cards = scene.manager->GetUpgradesForWeapons();
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0]->title, "Crossbow_1");
    // A card carries the stars held before it is taken, so the tier card shows 3 and the stat
    // cards that follow it show 4.
    EXPECT_EQ(cards[0]->stars, 3);
    scene.manager->SelectUpgrade(cards[0]);
    EXPECT_EQ(record.tier, 1);
    EXPECT_EQ(scene.WagonAt(0).turret->Object().Name(), "Crossbow_1");
    // The list is a snapshot from before the choice, so it has to be asked for again.
    cards = scene.manager->GetUpgradesForWeapons();
    ASSERT_EQ(cards.size(), 3u);
    for (const auto& card : cards) {
        EXPECT_FALSE(static_cast<const WeaponUpgrade&>(*card).IsTierCard());
        EXPECT_EQ(card->stars, 4);
    }
}

TEST_F(CardOffers, AKindWithOneTierIsCompleteAfterItsTierCardAndTwoStatCards) {
    scene.AddKind(WeaponType::Crossbow, 1);
    scene.LoadTrain({WagonData(0), WagonData(0)});
    scene.TakeTierCard(WeaponType::Crossbow);
    // One star so far, and all three stat cards are open. Two more stars fill the tier, and with
    // no second tier there is nothing left to offer.
    EXPECT_EQ(scene.manager->GetUpgradesForWeapons().size(), 3u);
    scene.TakeStatCard(WeaponType::Crossbow, UpgradeType::Damage, Rarity::Common);
    scene.TakeStatCard(WeaponType::Crossbow, UpgradeType::AttackDistance, Rarity::Common);
    EXPECT_TRUE(scene.manager->FindUnlocked(WeaponType::Crossbow)->IsMaxLevel());
    EXPECT_TRUE(scene.manager->GetAvailableUpgrade(3, 5).empty()) << "a free wagon, but the kind is mounted";
}

TEST_F(CardOffers, TwoCandidatesAreBothOfferedWithTheRarityTheyHad) {
    scene.AddKind(WeaponType::Crossbow).statsUpgrades.pop_back(); // damage and fire rate only
    scene.LoadTrain({WagonData(0)});
    scene.TakeTierCard(WeaponType::Crossbow);
    // The offer returns cards with the rarity stored here, so a value set on the configuration
    // shows whether the offer draws a new one.
    for (const auto& card : scene.Config(WeaponType::Crossbow).statsUpgrades)
        card->rarity = Rarity::Epic; // left by an earlier offer
    // A new draw would give Epic about one time in five, so a single pass could hide it; ten
    // passes in a row could not.
    for (int offer = 0; offer < 10; ++offer) {
        const auto cards = scene.manager->GetAvailableUpgrade(3, 3);
        ASSERT_EQ(cards.size(), 2u);
        for (const auto& card : cards)
            EXPECT_EQ(card->rarity, Rarity::Epic) << "no new draw for a short offer";
    }
}

TEST_F(CardOffers, AKindWhoseWagonWasDestroyedIsOfferedOnlyAsANewTurretThatMountsNothing) {
    scene.AddKind(WeaponType::Crossbow);
    scene.LoadTrain({WagonData(0), WagonData(0)});
    scene.TakeTierCard(WeaponType::Crossbow);
    // Far more damage than the wagon can take. The record of the crossbow stays, but its turret no
    // longer counts as mounted, so its upgrades disappear while wagon 1 is still free for a new
    // turret.
    scene.WagonAt(0).TakeDamage(1e6f);
    EXPECT_TRUE(scene.manager->GetUpgradesForWeapons().empty());
    const auto cards = scene.manager->GetAvailableUpgrade(3, 3);
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0]->title, "Crossbow_0");
    scene.manager->SelectUpgrade(cards[0]);
    // The card is titled for tier 0, yet the kind is already on record, so choosing it moves that
    // record from tier 0 to 1 instead of starting another.
    EXPECT_EQ(scene.manager->FindUnlocked(WeaponType::Crossbow)->tier, 1) << "the old record goes on";
    EXPECT_EQ(scene.WagonAt(1).TurretType(), WeaponType::None);
    EXPECT_EQ(Turrets(1), 0u);
}

TEST_F(CardOffers, TheRunFactorIsExactlyOneWithoutACardOfThatKindAndStat) {
    scene.AddKind(WeaponType::Crossbow);
    scene.LoadTrain({WagonData(0)});
    // Compared exactly, because a factor of 1 must leave the weapon's own value unchanged to the
    // last bit.
    EXPECT_EQ(scene.manager->GetTurretUpgradeValue(WeaponType::Crossbow, UpgradeType::Damage), 1.0f);
    scene.TakeTierCard(WeaponType::Crossbow);
    scene.TakeStatCard(WeaponType::Crossbow, UpgradeType::Damage, Rarity::Legendary);
    EXPECT_EQ(scene.manager->GetTurretUpgradeValue(WeaponType::Crossbow, UpgradeType::FireSpeed), 1.0f);
    // This kind was not even added to the scene; asking for its factor must still give 1.
    EXPECT_EQ(scene.manager->GetTurretUpgradeValue(WeaponType::Flamer, UpgradeType::Damage), 1.0f);
    EXPECT_FLOAT_EQ(scene.manager->GetTurretUpgradeValue(WeaponType::Crossbow, UpgradeType::Damage), 1.25f);
}

TEST_F(CardOffers, AChoiceResumesTheRunAndAStatCardOfAKindNotTakenChangesNothing) {
    scene.AddKind(WeaponType::Crossbow);
    scene.LoadTrain({WagonData(0)});
    // Stands in for an open offer, so the last check can see the choice restart the clock.
    scene.engine.GetTime().SetTimeScale(0.0f);
    scene.TakeStatCard(WeaponType::Crossbow, UpgradeType::Damage, Rarity::Common);
    EXPECT_EQ(scene.manager->FindUnlocked(WeaponType::Crossbow), nullptr);
    EXPECT_EQ(scene.engine.GetTime().TimeScale(), 1.0f);
}

// The train's side: where each card puts its weapon.

TEST_F(CardOffers, NewKindsGoOntoWagonsInOrderAndAHigherTierReplacesTheTurretInPlace) {
    for (WeaponType type : {WeaponType::Crossbow, WeaponType::Flamer, WeaponType::Plasma})
        scene.AddKind(type);
    scene.LoadTrain({WagonData(0), WagonData(0), WagonData(0)});
    scene.TakeTierCard(WeaponType::Crossbow);
    scene.TakeTierCard(WeaponType::Flamer);
    scene.TakeTierCard(WeaponType::Plasma);
    EXPECT_EQ(scene.wagons->GetCurrentTurrets(),
              (std::vector<WeaponType>{WeaponType::Crossbow, WeaponType::Flamer, WeaponType::Plasma}));
    // Picks the tier-1 card directly. Its wagon is found by the weapon kind, so the turret changes
    // on wagon 1 and the neighbours keep theirs.
    scene.manager->SelectUpgrade(scene.Config(WeaponType::Flamer).tierUpgrades[1]);
    scene.Frames(1); // the replaced turret is gone after the frame
    EXPECT_EQ(Turrets(1), 1u);
    EXPECT_EQ(scene.WagonAt(1).turret->Object().Name(), "Flamer_1");
    EXPECT_EQ(scene.WagonAt(1).TurretTier(), 1);
    EXPECT_EQ(scene.wagons->GetCurrentTurrets()[1], WeaponType::Flamer);
    // A tier-0 card with every wagon taken mounts nothing.
    scene.AddKind(WeaponType::MiniGun);
    // Calls the train directly, past the manager, to check that the train itself copes with having
    // no free wagon.
    scene.wagons->UpgradeTurret(scene.Config(WeaponType::MiniGun), 0);
    EXPECT_EQ(scene.wagons->GetCurrentTurrets().size(), 3u);
}

TEST_F(CardOffers, EveryDroneTierAddsADroneAndADroneCardRaisesThemAll) {
    scene.AddKind(WeaponType::Drone);
    scene.LoadTrain({WagonData(0)});
    // Unlike a turret, a drone is not replaced by its next tier: three tier cards leave three
    // drones, in the order of their tiers.
    for (int tier = 0; tier < 3; ++tier)
        scene.TakeTierCard(WeaponType::Drone);
    const auto& drones = scene.wagons->Drones();
    ASSERT_EQ(drones.size(), 3u);
    for (int tier = 0; tier < 3; ++tier)
        EXPECT_EQ(drones[static_cast<size_t>(tier)]->Object().Name(), fmt::format("Drone_{}", tier));
    scene.TakeStatCard(WeaponType::Drone, UpgradeType::FireSpeed, Rarity::Rare);
    // The field holds the drone's own rate and the method applies the run's factor, 1.15 for one
    // Rare card. The drones of the lower tiers must get it too.
    for (const DroneAI* drone : drones)
        EXPECT_FLOAT_EQ(drone->FireRate(), drone->fireRate * 1.15f);
}

TEST_F(CardOffers, SawsGoOnTheAvailableWagonsWhereTheTemplateSawStood) {
    scene.AddKind(WeaponType::CircularSaw);
    scene.LoadTrain({WagonData(0), WagonData(0), WagonData(0)});
    // Destroyed before the first saw card, so the middle wagon has to be skipped while the one
    // behind it is still served.
    scene.WagonAt(1).TakeDamage(1e6f);
    scene.TakeTierCard(WeaponType::CircularSaw);
    scene.TakeTierCard(WeaponType::CircularSaw);
    scene.Frames(1);
    for (size_t wagon : {0u, 2u}) {
        ASSERT_NE(scene.WagonAt(wagon).circularSaw, nullptr);
        EXPECT_EQ(scene.WagonAt(wagon).circularSaw->Object().Name(), "CircularSaw_1");
        EXPECT_GT(scene.WagonAt(wagon).circularSaw->Damage(), 0.0f);
    }
    // Read without a null check: the destroyed wagon still has the saw it was built with, and its
    // name shows it was not replaced.
    EXPECT_NE(scene.WagonAt(1).circularSaw->Object().Name(), "CircularSaw_1")
        << "a destroyed wagon gets none";
    // Checked after two replacements, so the place must be handed on from the template to tier 0
    // and from tier 0 to tier 1.
    EXPECT_EQ(scene.WagonAt(2).circularSaw->GetTransform().LocalPosition(), CardsTestScene::SAW_PLACE);
}

TEST_F(CardOffers, AWeaponSetUpAfterTwoDamageCardsStartsWithTheirFactorAndItsSavedLevelDamage) {
    WeaponConfig& crossbow = scene.AddKind(WeaponType::Crossbow);
    crossbow.initialDamage = 10.0f;
    crossbow.damagePerLvl = 2.0f;
    // Must be saved before the turret is set up, since the level is read then. Level 3 gives 10 +
    // 3 × 2 = 16 damage.
    scene.Save().SaveWeaponUpgrades({WeaponData{WeaponType::Crossbow, 3, 0}});
    scene.LoadTrain({WagonData(0)});
    scene.TakeTierCard(WeaponType::Crossbow);
    TurretAI* turret = scene.WagonAt(0).turret;
    ASSERT_NE(turret, nullptr);
    EXPECT_FLOAT_EQ(turret->attackDamage, 16.0f);
    EXPECT_FLOAT_EQ(turret->Damage(), 16.0f) << "all factors are 1 without cards";
    // +10 % (Common) and +25 % (Legendary), then the next tier is set up with both.
    scene.TakeStatCard(WeaponType::Crossbow, UpgradeType::Damage, Rarity::Common);
    // Cards of one stat add up and do not multiply: 1 + 0.10 + 0.25 = 1.35, where a product would
    // be 1.375. The damage becomes 16 × 1.35 = 21.6.
    scene.TakeStatCard(WeaponType::Crossbow, UpgradeType::Damage, Rarity::Legendary);
    EXPECT_FLOAT_EQ(scene.WagonAt(0).turret->Damage(), 16.0f * 1.35f) << "the stat card refreshes the turret";
    scene.TakeTierCard(WeaponType::Crossbow);
    // The turret is read from the wagon again, because the pointer taken earlier belongs to the
    // one just replaced.
    EXPECT_EQ(scene.WagonAt(0).turret->Object().Name(), "Crossbow_1");
    EXPECT_FLOAT_EQ(scene.WagonAt(0).turret->Damage(), 16.0f * 1.35f);
    // No range card was taken, so the damage factor must not leak into the range.
    EXPECT_FLOAT_EQ(scene.WagonAt(0).turret->AttackRange(), scene.WagonAt(0).turret->attackRange);
}
