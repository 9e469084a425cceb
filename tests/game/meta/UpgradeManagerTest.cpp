/*
 * Checks the shop of the drill screen at two levels: MetaUpgrade alone, for price growth, rounding
 * and its prefs key, and the running game, where coins, buttons, wagons and the stored record must
 * agree after a purchase. The scene tests call Start() first, because the accessors reach into the
 * game it starts. They then set a balance and buy either through a button's Click() or directly
 * through UpgradeManager. Reading the record back from prefs shows what was saved, not just what
 * is held in memory.
 */
#include "game/meta/UpgradeManager.h"

#include "engine/save/PrefsStore.h"
#include "engine/ui/Text.h"
#include "tests/game/meta/MetaTestScene.h"

#include <gtest/gtest.h>

#include <string>

using namespace game;
using Type = MetaUpgrade::UpgradeType;

namespace {

constexpr const char* WAGON = "BuyWagonButton";
constexpr const char* TIER = "UpgradeWagonButton";
constexpr const char* DRILL = "BuyDrillButton";

class ShopScreen : public MetaScene, public ::testing::Test {
  protected:
    // ActiveInHierarchy() is also false when a parent is hidden, so false here does not by itself
    // mean that the label was switched off. The tests check ActiveSelf() as well for that reason.
    bool ShowsMax(const char* name) const { return Button(name).maxText->ActiveInHierarchy(); }
    bool ShowsPrice(const char* name) const { return Button(name).costText->Object().ActiveInHierarchy(); }
    std::string Price(const char* name) const { return Button(name).costText->GetText(); }
    void Buy(Type type) const { Shop().BuyUpgrade(Upgrade(type)); }
};

} // namespace

TEST(MetaUpgrade, PricesGrowGeometricallyAndTheKeyNamesTheType) {
    content::MetaUpgradeConfig config;
    config.cost = 100.0;
    config.costFactorPerLevel = 1.5f;
    config.upgradeType = content::MetaUpgradeType::AddDrill;
    MetaUpgrade upgrade(config);
    // The price is 100 * 1.5^level: 100, then 150, then 225. The factor 1.5 is exact in single
    // precision, so the prices can be compared for equality.
    const double expected[] = {100.0, 150.0, 225.0};
    for (int level = 0; level < 3; ++level) {
        upgrade.Level = level;
        EXPECT_EQ(upgrade.TotalCost(), BigValue(expected[level])) << "level " << level;
    }
    EXPECT_EQ(upgrade.prefsName(), "level_upgrade_2");
}

TEST(MetaUpgrade, ANegativeStoredCountReadsAsNoPurchase) {
    engine::MemoryPrefsStore prefs;
    // A default-constructed upgrade reads the key ending in 0, so the bad count has to be stored
    // there.
    prefs.SetInt("level_upgrade_0", -40);
    MetaUpgrade upgrade;
    upgrade.Load(prefs);
    EXPECT_EQ(upgrade.Level, 0);
    EXPECT_EQ(upgrade.TotalCost(), upgrade.cost);
}

TEST(MetaUpgrade, PricesAreWholeCoinsSoTheShownPriceIsEnough) {
    content::MetaUpgradeConfig config;
    config.cost = 20.0;
    config.costFactorPerLevel = 1.1f; // 1.1 is not exact in single precision
    MetaUpgrade upgrade(config);
    upgrade.Level = 1;
    // 20 * 1.1f comes to slightly more than 22, so rounding up would give 23. At level 2 the
    // product is about 24.2 and the price is 24.
    EXPECT_EQ(upgrade.TotalCost(), BigValue(22));
    upgrade.Level = 2;
    EXPECT_EQ(upgrade.TotalCost(), BigValue(24));
}

TEST_F(ShopScreen, AFreshStoreSellsAtTheBaseCostsWithOneWagon) {
    Start();
    for (const MetaUpgrade& upgrade : Shop().upgrades) {
        EXPECT_EQ(upgrade.Level, 0) << upgrade.title;
        EXPECT_EQ(upgrade.TotalCost(), upgrade.cost) << upgrade.title;
    }
    EXPECT_EQ(Train().wagons.size(), 1u);
    EXPECT_EQ(Price(WAGON), Upgrade(Type::AddWagon).cost.GetFormattedString());
    EXPECT_FALSE(Shop().IsAnyPurchaseAvailable());
}

TEST_F(ShopScreen, BuyingAWagonWithExactlyItsPriceLeavesNothingForAnyOtherPurchase) {
    Start();
    SetCoins(0);
    const BigValue price = Upgrade(Type::AddWagon).TotalCost();
    // Passes the BigValue itself, without the conversion from double in the SetCoins() helper, so
    // the balance equals the price exactly.
    G::I->resources->SetCoins(price);
    EXPECT_TRUE(Clickable(WAGON));
    Button(WAGON).GetButton()->Click();
    EXPECT_EQ(Coins(), BigValue());
    EXPECT_EQ(Train().wagons.size(), 2u);
    EXPECT_EQ(StoredRecord().wagons.size(), 2u);
    for (const char* name : {WAGON, TIER, DRILL})
        EXPECT_FALSE(Clickable(name)) << name;
}

TEST_F(ShopScreen, APurchaseTheBalanceDoesNotCoverChangesNothing) {
    Start();
    SetCoins(1);
    // Calls the manager directly, so it is BuyUpgrade() that must refuse, not a disabled button.
    Buy(Type::AddWagon);
    EXPECT_EQ(Train().wagons.size(), 1u);
    EXPECT_EQ(Coins(), BigValue(1));
    EXPECT_EQ(Upgrade(Type::AddWagon).Level, 0);
}

struct PurchaseCase {
    const char* name;
    Type type;
    const char* button;
};

// ShopScreen already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class Purchases : public ShopScreen, public ::testing::WithParamInterface<PurchaseCase> {};

TEST_P(Purchases, StoreTheCountUnderTheTypesKeyShowTheNextPriceAndSaveTheWagons) {
    Start();
    SetCoins(1e9);
    const PurchaseCase& c = GetParam();
    Buy(c.type);
    const MetaUpgrade& upgrade = Upgrade(c.type);
    // The default of -1 tells a key that was never written from a stored count.
    EXPECT_EQ(game.Prefs().GetInt("level_upgrade_" + std::to_string(static_cast<int>(c.type)), -1), 1);
    EXPECT_EQ(upgrade.Level, 1);
    EXPECT_EQ(Price(c.button), upgrade.TotalCost().GetFormattedString());
    EXPECT_GT(upgrade.TotalCost(), upgrade.cost);
    // The amount paid is the price at level 0, which is the base cost. TotalCost() has already
    // moved on to the next purchase by now.
    EXPECT_EQ(Coins(), BigValue(1e9) - upgrade.cost);
    EXPECT_EQ(StoredRecord().wagons, Train().GetWagonsData());
    // A restart reads the count back, and with it the price.
    game.StartGame();
    game.Frame();
    OpenDrillScreen();
    // Looked up again after the restart instead of through the reference taken before it.
    EXPECT_EQ(Upgrade(c.type).Level, 1);
    EXPECT_EQ(Price(c.button), Upgrade(c.type).TotalCost().GetFormattedString());
}

INSTANTIATE_TEST_SUITE_P(EachUpgrade, Purchases,
                         ::testing::Values(PurchaseCase{"Wagon", Type::AddWagon, WAGON},
                                           PurchaseCase{"Tier", Type::UpgradeWagon, TIER},
                                           PurchaseCase{"Drill", Type::AddDrill, DRILL}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShopScreen, FiveWagonsShowTheMaximumAndTheWagonButtonCannotBeClickedAtAnyBalance) {
    // Four wagons are one short of the maximum, so a single purchase reaches it, and the balance
    // still covers the tier upgrade checked at the end.
    Start(WithDrills({}, {}, 4, "1000000000"));
    EXPECT_TRUE(Clickable(WAGON));
    Buy(Type::AddWagon);
    EXPECT_EQ(Train().wagons.size(), 5u);
    EXPECT_TRUE(ShowsMax(WAGON) || !Button(WAGON).Object().ActiveInHierarchy());
    EXPECT_TRUE(Button(WAGON).maxText->ActiveSelf());
    EXPECT_FALSE(Button(WAGON).costText->Object().ActiveSelf());
    EXPECT_FALSE(Clickable(WAGON));
    EXPECT_TRUE(Clickable(TIER));
}

TEST_F(ShopScreen, TheLastWagonTierShowsTheMaximumOnTheTierButton) {
    // Tiers count from 0, so the last is the number of configured tiers minus one. Starting one
    // below it needs at least two tiers in the content.
    const int lastTier = static_cast<int>(ShippedContent().train.wagons.wagonParams.size()) - 1;
    PlayerData player = WithDrills({}, {}, 2, "1000000000");
    // Replaces the tier 0 wagons from WithDrills(), so one purchase brings both to the last tier.
    player.wagons.assign(2, WagonData(lastTier - 1));
    Start(player);
    EXPECT_FALSE(Button(TIER).maxText->ActiveSelf());
    Buy(Type::UpgradeWagon);
    for (const Wagon* wagon : Train().wagons)
        EXPECT_EQ(wagon->WagonTier(), lastTier);
    EXPECT_EQ(StoredRecord().wagons, std::vector<WagonData>(2, WagonData(lastTier)));
    EXPECT_TRUE(Button(TIER).maxText->ActiveSelf());
    EXPECT_FALSE(Button(TIER).costText->Object().ActiveSelf());
    EXPECT_FALSE(Clickable(TIER));
    EXPECT_TRUE(Clickable(WAGON));
}

TEST_F(ShopScreen, AFullInventoryDisablesTheDrillButtonUntilAMergeFreesACell) {
    // Level 3 everywhere except the two level 1 drills in cells 0 and 1, which are the pair merged
    // below.
    std::vector<int> full(DRILL_INVENTORY_CELLS - 3, 3); // every unlocked cell
    full[0] = 1;
    full[1] = 1;
    Start(WithDrills(full, {}, 1, "1000000"));
    EXPECT_FALSE(Clickable(DRILL));
    EXPECT_TRUE(ShowsPrice(DRILL) || !Button(DRILL).Object().ActiveInHierarchy());
    EXPECT_TRUE(Button(DRILL).costText->Object().ActiveSelf());
    EXPECT_FALSE(Button(DRILL).maxText->ActiveSelf());
    EXPECT_TRUE(WagonCell(0).IsEmpty()); // free wagon cells do not count
    Inventory().TryMerge(Tile(0), Tile(1));
    EXPECT_TRUE(Clickable(DRILL));
}

TEST_F(ShopScreen, AnyPurchaseIsAvailableWhenOnlyAMaxedOutUpgradeIsCovered) {
    Start(WithDrills({}, {}, 5));
    // The first wagon's price: the count the load gives five saved wagons would price it higher.
    Upgrade(Type::AddWagon).Level = 0;
    const BigValue wagonPrice = Upgrade(Type::AddWagon).TotalCost();
    // Stops here if the shipped prices no longer leave a balance that covers the wagon but not the
    // tier upgrade.
    ASSERT_LT(wagonPrice, Upgrade(Type::UpgradeWagon).TotalCost());
    // Covers the wagon only: make the other prices higher than the balance.
    Upgrade(Type::UpgradeWagon).Level = 20;
    Upgrade(Type::AddDrill).Level = 200;
    G::I->resources->SetCoins(wagonPrice);
    // The button respects the five-wagon maximum, while IsAnyPurchaseAvailable() still answers
    // true because the balance covers the price.
    EXPECT_FALSE(Clickable(WAGON));
    EXPECT_TRUE(Shop().IsAnyPurchaseAvailable());
    // One coin less turns the answer to false, so the wagon price alone made it true.
    G::I->resources->SetCoins(wagonPrice - BigValue(1));
    EXPECT_FALSE(Shop().IsAnyPurchaseAvailable());
}
