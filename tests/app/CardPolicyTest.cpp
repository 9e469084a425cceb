#include "app/CardPolicy.h"

#include "content/GameContent.h"

#include <gtest/gtest.h>

using namespace app;
using content::WeaponType;

namespace {

// The shipped weapons, as the careful player weighs them against a crowd.
class CardPolicyTest : public testing::Test {
  protected:
    void SetUp() override {
        const content::ContentLoadResult result = content::LoadGameContent(content::DefaultContentDir());
        ASSERT_TRUE(result.Ok()) << result.error->ToString();
        weapons = result.content->weapons;
    }
    double FirstTier(WeaponType type, double crowd) const {
        return TierDamageToCrowd(*weapons.Find(type), 0, 0, crowd);
    }
    double Tier(WeaponType type, int tier, double crowd) const {
        return TierDamageToCrowd(*weapons.Find(type), tier, 0, crowd);
    }
    content::WeaponsConfig weapons;
};

TEST_F(CardPolicyTest, AgainstOneEnemyTheHardestHitterWins) {
    // One zombie: the plasma gun's bigger shots beat the flamer's small flames.
    EXPECT_GT(FirstTier(WeaponType::Plasma, 1.0), FirstTier(WeaponType::Flamer, 1.0));
    for (WeaponType type : {WeaponType::Crossbow, WeaponType::Flamer, WeaponType::Plasma, WeaponType::MiniGun,
                            WeaponType::Missile, WeaponType::Drone, WeaponType::CircularSaw})
        for (int tier = 0; tier < 3; ++tier)
            EXPECT_DOUBLE_EQ(HitsPerShot(*weapons.Find(type), weapons.Find(type)->tiers[static_cast<size_t>(tier)], 1.0), 1.0)
                << content::WeaponTypeName(type) << " tier " << tier;
}

TEST_F(CardPolicyTest, InACrowdWhatPassesThroughOrSpreadsIsWorthMore) {
    // The crowd a careful player expects: flames pass through it, so the flamer beats the plasma
    // gun that hits one zombie a shot, although its damage per second to one is lower.
    EXPECT_GT(FirstTier(WeaponType::Flamer, EXPECTED_CROWD), FirstTier(WeaponType::Plasma, EXPECTED_CROWD));
    // The missile's blast hits most of the crowd; its first tier outweighs a single target many times.
    EXPECT_GT(FirstTier(WeaponType::Missile, EXPECTED_CROWD), 2.5 * FirstTier(WeaponType::Missile, 1.0));
    // The minigun's last tier pierces two more, the crossbow's last tier ricochets once.
    EXPECT_DOUBLE_EQ(Tier(WeaponType::MiniGun, 2, EXPECTED_CROWD), 3.0 * Tier(WeaponType::MiniGun, 2, 1.0));
    EXPECT_DOUBLE_EQ(Tier(WeaponType::Crossbow, 2, EXPECTED_CROWD), 2.0 * Tier(WeaponType::Crossbow, 2, 1.0));
    EXPECT_DOUBLE_EQ(Tier(WeaponType::Crossbow, 0, EXPECTED_CROWD), Tier(WeaponType::Crossbow, 0, 1.0));
    // The plasma gun's last tier explodes: in a crowd it gains what its first tiers do not.
    EXPECT_GT(Tier(WeaponType::Plasma, 2, EXPECTED_CROWD) / Tier(WeaponType::Plasma, 2, 1.0),
              Tier(WeaponType::Plasma, 1, EXPECTED_CROWD) / Tier(WeaponType::Plasma, 1, 1.0));
    // A saw blade cuts two at once, whatever the crowd beyond that.
    EXPECT_DOUBLE_EQ(FirstTier(WeaponType::CircularSaw, EXPECTED_CROWD), 2.0 * FirstTier(WeaponType::CircularSaw, 1.0));
    EXPECT_DOUBLE_EQ(FirstTier(WeaponType::CircularSaw, 10.0), FirstTier(WeaponType::CircularSaw, 2.0));
}

TEST_F(CardPolicyTest, ATierTheKindDoesNotHaveIsWorthNothing) {
    EXPECT_EQ(Tier(WeaponType::Flamer, 3, EXPECTED_CROWD), 0.0);
    EXPECT_EQ(Tier(WeaponType::Flamer, -1, EXPECTED_CROWD), 0.0);
}

} // namespace
