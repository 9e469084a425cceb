/*
 * Plays the lucky wheel in a scene of the weapons screen: prices, charging, where the wheel comes
 * to rest and how the win reaches the weapon cards. BuySpin charges and draws the sector at once;
 * frames then turn the wheel, onPrizeSelected reports the sector, the copies fly, and the menu is
 * idle again with a new deal. Tests that check the win therefore run frames until the menu is
 * idle, and what they need from the old deal is read before that.
 */
#include "game/meta/LuckyWheelController.h"

#include "game/meta/BuyButton.h"
#include "tests/CaseName.h"
#include "tests/game/meta/WeaponsScreenScene.h"

#include <gtest/gtest.h>
#include <random>

using namespace game;
using WT = WeaponType;

namespace {

const glm::vec4 RED(1.0f, 0.0f, 0.0f, 1.0f);
const glm::vec4 WHITE(1.0f);

struct PriceCase {
    int world;
    int single;
    int tenTimes;
};

class SpinPrices : public testing::TestWithParam<PriceCase> {};

// The single price is 150 plus 50 for each world, held at 500: world 7 gives 150 + 350 = 500, and
// world 30 stays there. Ten spins cost nine times the single price, so 150 becomes 1350.
TEST_P(SpinPrices, RiseWithTheWorldUpToTheirCap) {
    WeaponsScreenScene scene({{WT::Crossbow}}, GetParam().world);
    scene.Open();
    EXPECT_EQ(scene.Wheel().SpinCost(), BigValue(GetParam().single));
    EXPECT_EQ(scene.Wheel().SpinX10Cost(), BigValue(GetParam().tenTimes));
    EXPECT_EQ(scene.PriceText("SpinButton"), std::to_string(GetParam().single));
}

INSTANTIATE_TEST_SUITE_P(Table, SpinPrices,
                         testing::Values(PriceCase{0, 150, 1350}, PriceCase{1, 200, 1800},
                                         PriceCase{7, 500, 4500}, PriceCase{30, 500, 4500}),
                         [](const auto& info) { return "World" + std::to_string(info.param.world); });

struct PurchaseCase {
    const char* name;
    int coins;
    const char* button;
    bool accepted;
    int coinsAfter;
    bool tenTimesPriceRed;
};

class Purchase : public testing::TestWithParam<PurchaseCase> {};

TEST_P(Purchase, ChargesOnlyWhatTheBalanceCovers) {
    const PurchaseCase& c = GetParam();
    WeaponsScreenScene scene({{WT::Crossbow}}, 0);
    scene.SetCoins(c.coins);
    scene.Open();
    EXPECT_EQ(scene.PriceColor("SpinX10Button"), c.tenTimesPriceRed ? RED : WHITE);
    scene.Button(c.button).Click();
    EXPECT_EQ(scene.Coins(), BigValue(c.coinsAfter));
    EXPECT_EQ(scene.Wheel().IsSpinning(), c.accepted);
    if (c.accepted) {
        EXPECT_EQ(scene.Wheel().IsX10Spin(), std::string(c.button) == "SpinX10Button");
        // Any further click during the spin is ignored and charges nothing.
        scene.Frames(10);
        // The balance now covers either button, so a click without effect is refused for the
        // running spin and not for lack of coins.
        scene.SetCoins(100000);
        scene.Button("SpinButton").Click();
        scene.Button("SpinX10Button").Click();
        EXPECT_EQ(scene.Coins(), BigValue(100000));
    }
}

// Each price is tried with the exact amount and with one coin less. The ten-times price is red in
// both single cases because 150 and 149 are below 1350.
INSTANTIATE_TEST_SUITE_P(
    Table, Purchase,
    testing::Values(PurchaseCase{"TenTimesWithExactly1350", 1350, "SpinX10Button", true, 0, false},
                    PurchaseCase{"TenTimesWith1349", 1349, "SpinX10Button", false, 1349, true},
                    PurchaseCase{"SingleWithExactly150", 150, "SpinButton", true, 0, true},
                    PurchaseCase{"SingleWith149", 149, "SpinButton", false, 149, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LuckyWheel, RefreshingTheSpinButtonReplacesOnlyItsOwnActionAndKeepsOtherListeners) {
    WeaponsScreenScene scene({{WT::Crossbow}}, 0);
    scene.SetCoins(500);
    scene.Open();
    int heard = 0; // a tutorial step waiting for a click on the button listens like this
    scene.Button("SpinButton").onClick.AddListener([&heard] { ++heard; });
    scene.Wheel().RefreshSpinButton();
    scene.SetCoins(400); // a change of the balance refreshes the buttons too
    scene.Button("SpinButton").Click();
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(scene.Coins(), BigValue(250)); // one spin charged, not one per refresh
    EXPECT_TRUE(scene.Wheel().IsSpinning());
}

TEST(LuckyWheel, ATenTimesSpinPaysTenfoldAndTheNextDealShowsSingleAmountsAgain) {
    WeaponsScreenScene scene({{WT::Crossbow}}, 0);
    scene.Open();
    for (Sector* sector : scene.Wheel().wheelSectors)
        sector->amount = 2;
    scene.Menu().InitWheel();
    const auto firstDeal = scene.Wheel().Prizes();
    scene.SetCoins(1350);
    scene.Wheel().BuySpin(true);
    EXPECT_EQ(scene.SectorTexts(), std::vector<std::string>(10, "X20"));
    // 20 copies: a level and 5, with the level-up window to click away on the way.
    ASSERT_TRUE(scene.RunUntil([&] {
        // The condition also closes the level-up window whenever it is found open, because the
        // menu would otherwise go on waiting for a click.
        if (scene.Menu().IsLevelUpWindowShown()) scene.Menu().HideLevelUpWindow();
        return scene.Menu().IsIdle();
    }));
    // Ten times 2 is 20 copies; the level uses 15 of them and 5 remain.
    EXPECT_EQ(scene.Data(WT::Crossbow).Level, 1);
    EXPECT_EQ(scene.Data(WT::Crossbow).Count, 5);
    EXPECT_EQ(scene.SectorTexts(), std::vector<std::string>(10, "X2"));
    EXPECT_NE(scene.Wheel().Prizes().front(), firstDeal.front()) << "a new deal";
}

TEST(LuckyWheel, ComesToRestWithTheDrawnSectorUnderThePointer) {
    WeaponsScreenScene scene({{WT::Crossbow}, {WT::Flamer}}, 0);
    scene.Open();
    for (int spin = 0; spin < 3; ++spin) {
        std::vector<Sector*> reported;
        // The listener refers to a list that lives for one pass of the loop, so it is removed
        // before the pass ends.
        const engine::ListenerHandle handle =
            scene.Wheel().onPrizeSelected.AddListener([&](Sector& sector) { reported.push_back(&sector); });
        scene.SetCoins(150);
        scene.Wheel().BuySpin(false);
        const int drawn = scene.Wheel().DrawnIndex();
        ASSERT_TRUE(scene.RunUntil([&] { return !reported.empty(); }));
        scene.Wheel().onPrizeSelected.RemoveListener(handle);
        ASSERT_EQ(reported.size(), 1u);
        EXPECT_EQ(reported[0], scene.Wheel().wheelSectors[static_cast<size_t>(drawn)]);
        const float angle = scene.Wheel().WheelAngle();
        // Ten sectors of 36 degrees each: sector 3 covers the wheel angles from 108 to 144.
        EXPECT_GE(angle, 36.0f * static_cast<float>(drawn)) << "spin " << spin;
        EXPECT_LE(angle, 36.0f * static_cast<float>(drawn + 1)) << "spin " << spin;
        // The drawn sector's icon stands at the top, where the pointer is.
        const glm::vec3 centre = scene.Wheel().spinWheel->Position();
        const glm::vec3 icon = reported[0]->GetTransform().Position();
        // The height above the centre must be more than twice the sideways distance, which keeps
        // the icon within about 27 degrees of straight up; half a sector is 18.
        EXPECT_GT(icon.y - centre.y, std::abs(icon.x - centre.x) * 2.0f) << "spin " << spin;
        ASSERT_TRUE(scene.RunUntil([&] { return scene.Menu().IsIdle(); }));
    }
}

struct FrameRateCase {
    const char* name;
    float framesPerSecond; // 0: uncapped, every frame a different length
};

// GoogleTest finds this by its name and argument type, and prints the case's name in messages
// instead of its bytes.
void PrintTo(const FrameRateCase& c, std::ostream* out) {
    *out << c.name;
}

class WheelAtFrameRate : public testing::TestWithParam<FrameRateCase> {};

TEST_P(WheelAtFrameRate, RestsInsideTheSectorItPaysClearOfItsMargins) {
    WeaponsScreenScene scene({{WT::Crossbow}, {WT::Flamer}}, 0);
    scene.Wheel().maxMinOffset = {5.0f, 5.0f};
    scene.Open();
    // A fixed seed repeats the same frame lengths, between 2 and 40 milliseconds, for each run of
    // the test.
    std::mt19937 lengths(11);
    std::uniform_real_distribution<float> uncapped(1.0f / 500.0f, 1.0f / 25.0f);
    const auto frame = [&] {
        scene.engine.Frame(GetParam().framesPerSecond > 0.0f ? 1.0f / GetParam().framesPerSecond
                                                             : uncapped(lengths));
    };
    for (int spin = 0; spin < 8; ++spin) {
        Sector* paid = nullptr;
        const engine::ListenerHandle handle =
            scene.Wheel().onPrizeSelected.AddListener([&](Sector& sector) { paid = &sector; });
        scene.SetCoins(150);
        scene.Wheel().BuySpin(false);
        const int drawn = scene.Wheel().DrawnIndex();
        // The limit ends the loop if the wheel never pays, and the assertion below then fails on
        // the null sector.
        for (int i = 0; i < 5000 && !paid; ++i)
            frame();
        scene.Wheel().onPrizeSelected.RemoveListener(handle);
        ASSERT_EQ(paid, scene.Wheel().wheelSectors[static_cast<size_t>(drawn)]) << "spin " << spin;
        for (int i = 0; i < 3; ++i)
            frame(); // at rest: it does not move on
        const float angle = scene.Wheel().WheelAngle();
        // The bounds are the sector's edges drawn in by the 5 degree margins, with 0.01 for float
        // rounding.
        EXPECT_GE(angle, 36.0f * static_cast<float>(drawn) + 5.0f - 0.01f) << "spin " << spin;
        EXPECT_LE(angle, 36.0f * static_cast<float>(drawn + 1) - 5.0f + 0.01f) << "spin " << spin;
        for (int i = 0; i < 5000 && !scene.Menu().IsIdle(); ++i)
            frame();
        ASSERT_TRUE(scene.Menu().IsIdle());
    }
}

INSTANTIATE_TEST_SUITE_P(Table, WheelAtFrameRate,
                         testing::Values(FrameRateCase{"At20", 20.0f}, FrameRateCase{"At30", 30.0f},
                                         FrameRateCase{"At60", 60.0f}, FrameRateCase{"At120", 120.0f},
                                         FrameRateCase{"Uncapped", 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LuckyWheel, TheCountsOnTheWheelsLowerHalfStandUpright) {
    WeaponsScreenScene scene({{WT::Crossbow}}, 0);
    scene.Open();
    // The wheel is turned by hand and a frame is run so that the count texts can adjust to it. A
    // text lying exactly sideways passes, and the small tolerance covers rounding in that case.
    for (const float wheel : {0.0f, 90.0f, 200.0f}) {
        scene.Wheel().spinWheel->SetLocalEulerAngles({0.0f, 0.0f, wheel});
        scene.Frames(1);
        for (Sector* sector : scene.Wheel().wheelSectors)
            EXPECT_GE(sector->countText->GetTransform().Up().y, -1e-3f)
                << "wheel at " << wheel << ", sector " << sector->Object().Name();
    }
}

TEST(LuckyWheel, TheSlowDownTargetStaysInsideTheDrawnSectorsMargins) {
    WeaponsScreenScene scene({{WT::Crossbow}}, 0);
    scene.Open();
    scene.Wheel().maxMinOffset = {5.0f, 5.0f};
    for (int i = 0; i < 500; ++i) {
        // Sector 3 spans 108 to 144, and 5 off each end leaves 113 to 139. The angle is random,
        // hence the many draws.
        const float angle = scene.Wheel().GetRandomPrizeAngle(3);
        ASSERT_GE(angle, 113.0f);
        ASSERT_LE(angle, 139.0f);
    }
}

struct DistanceCase {
    float wheelAngle;
    float target;
};

class SlowdownDistance : public testing::TestWithParam<DistanceCase> {};

// The table mixes an angle beyond a full turn, a negative one and a target of 360. A plain target
// minus angle would be zero or less in some of them, as in 5 - 1090.
TEST_P(SlowdownDistance, IsPositiveWhateverTheWheelsAngle) {
    WeaponsScreenScene scene({{WT::Crossbow}}, 0);
    scene.Wheel().spinCount = 1;
    EXPECT_GT(scene.Wheel().SlowdownDistance(GetParam().wheelAngle, GetParam().target), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Table, SlowdownDistance,
                         testing::Values(DistanceCase{359.9f, 0.0f}, DistanceCase{0.0f, 0.0f},
                                         DistanceCase{1090.0f, 5.0f}, DistanceCase{-30.0f, 5.0f},
                                         DistanceCase{180.0f, 360.0f}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // signs and points of the numbers need converting.
                             return "From" + casename::Number(info.param.wheelAngle) + "To" +
                                    casename::Number(info.param.target);
                         });

TEST(LuckyWheel, ASpinInterruptedByHidingTheScreenStartsAgainWithoutANewCharge) {
    WeaponsScreenScene scene({{WT::Crossbow}}, 0);
    // 300 coins would pay for two spins, so a second charge on resuming would succeed and leave 0
    // instead of 150.
    scene.SetCoins(300);
    scene.Open();
    scene.Wheel().BuySpin(false);
    scene.Frames(30);
    scene.Screen().SetActive(false);
    scene.Frames(30);
    scene.Screen().SetActive(true);
    EXPECT_TRUE(scene.Wheel().IsSpinning());
    EXPECT_TRUE(scene.RunUntil([&] { return scene.Menu().IsIdle(); }));
    EXPECT_EQ(scene.Coins(), BigValue(150));
    // The win may have raised the card's level, which uses up copies, so those spent on levels are
    // added back to the count.
    int copies = 0;
    copies +=
        scene.Data(WT::Crossbow).Count + scene.Data(WT::Crossbow).Level * WeaponCardData::REQUIRED_COUNT;
    EXPECT_GT(copies, 0);
}

TEST(LuckyWheel, HidingTheScreenWhileTheCopiesFlyPaysTheWinExactlyOnce) {
    WeaponsScreenScene scene({{WT::Crossbow}}, 0);
    scene.SetCoins(300);
    scene.Open();
    for (Sector* sector : scene.Wheel().wheelSectors)
        sector->amount = 3;
    scene.Menu().InitWheel();
    scene.Wheel().BuySpin(false);
    // The screen is hidden at the moment when one copy is in the air, after the wheel has stopped
    // but before the win has landed.
    ASSERT_TRUE(scene.RunUntil([&] { return scene.CopiesInFlight() == 1; }));
    scene.Screen().SetActive(false);
    scene.Frames(120);
    scene.Screen().SetActive(true);
    ASSERT_TRUE(scene.RunUntil([&] { return scene.Menu().IsIdle(); }));
    // Exactly 3: fewer would mean that copies were lost with the hidden screen, more that they
    // were paid again on showing it.
    EXPECT_EQ(scene.Data(WT::Crossbow).Count, 3);
    EXPECT_EQ(scene.Coins(), BigValue(150));
    EXPECT_EQ(scene.Save().playerData.weaponsData, (std::vector<WeaponData>{{WT::Crossbow, 0, 3}}));
}

TEST(LuckyWheel, LaysTheSectorsClockwiseFromTheTop) {
    WeaponsScreenScene scene({{WT::Crossbow}}, 0);
    LuckyWheelController& wheel = scene.Wheel();
    engine::GameObject& centre = scene.engine.GetScene().CreateObject("Centre");
    centre.GetTransform().SetPosition({100.0f, 50.0f, 0.0f});
    wheel.pointer = &centre.GetTransform();
    // Four sectors make quarter turns, so with radius 10 around (100, 50) the places are plain:
    // the first at the top (100, 60), the next to the right (110, 50).
    wheel.wheelSectors.resize(4);
    wheel.radius = 10.0f;
    wheel.offset = {0.0f, 0.0f, 0.0f};
    wheel.PlaceSectorsAroundCirce();
    const glm::vec3 expected[4] = {{100, 60, 0}, {110, 50, 0}, {100, 40, 0}, {90, 50, 0}};
    for (size_t i = 0; i < 4; ++i) {
        const engine::Transform& t = wheel.wheelSectors[i]->GetTransform();
        EXPECT_NEAR(t.Position().x, expected[i].x, 1e-3f) << i;
        EXPECT_NEAR(t.Position().y, expected[i].y, 1e-3f) << i;
        const float z = t.EulerAngles().z;
        // Each sector turns with its place, 90 degrees further clockwise. Adding 720 before the
        // remainder brings negative angles into 0 to 360: sector 1 is at -90, and both sides
        // become 270.
        EXPECT_NEAR(std::fmod(z + 720.0f, 360.0f), std::fmod(720.0f - 90.0f * static_cast<float>(i), 360.0f),
                    1e-2f)
            << i;
    }
}

TEST(LuckyWheel, ABotSpinFrom150CoinsEndsWithTheCopiesOnACardAndANewDeal) {
    WeaponsScreenScene scene({{WT::Crossbow}, {WT::Flamer}}, 0);
    scene.SetCoins(150);
    scene.Open();
    ASSERT_TRUE(scene.Menu().IsIdle());
    ASSERT_TRUE(scene.Menu().IsSpinAvailable());
    const auto deal = scene.Wheel().Prizes();
    scene.Wheel().BuySpin(false);
    // Amount and weapon are read right after the purchase, because the deal they belong to is
    // replaced by the time the menu is idle.
    const int amount =
        scene.Wheel().wheelSectors[static_cast<size_t>(scene.Wheel().DrawnIndex())]->Prize->amount;
    const WeaponType won =
        scene.Wheel().Prizes()[static_cast<size_t>(scene.Wheel().DrawnIndex())]->weaponType;
    EXPECT_FALSE(scene.Menu().IsIdle());
    ASSERT_TRUE(scene.RunUntil([&] { return scene.Menu().IsIdle(); }));
    EXPECT_EQ(scene.Coins(), BigValue(0));
    EXPECT_FALSE(scene.Menu().IsSpinAvailable());
    EXPECT_EQ(scene.Data(won).Count, amount);
    EXPECT_NE(scene.Wheel().Prizes().front(), deal.front());
    const std::vector<WeaponData>& saved = scene.Save().playerData.weaponsData;
    // The sum over both cards equals the win, so the card that was not drawn got nothing in the
    // record.
    const int savedCopies = saved[0].count + saved[1].count;
    EXPECT_EQ(savedCopies, amount);
}

} // namespace
