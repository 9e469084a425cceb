/*
 * Checks a single Enemy against hand-placed targets and blocks: how it walks, picks a target,
 * strikes, takes hits, flashes, dies and wears blocks down. A last test compares the walk cycle's
 * phase wrapping with std::fmod. The fixture owns a bare engine whose time moves in fixed steps
 * through Frames and Seconds, so expected values follow from step counts. Enemies and targets come
 * from the shared test model, whose defaults (10 damage, 20 hit points, attack radius 1.5) many
 * expected numbers rest on. Results of TakeDamage are often read before another frame runs,
 * because a killed enemy is gone by then.
 */
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyWalkCycle.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/G.h"
#include "game/core/SaveLoadSystem.h"
#include "game/hud/FloatingMessage.h"
#include "game/hud/FloatingMessageManager.h"
#include "game/terrain/Block.h"
#include "game/terrain/RunCoins.h"
#include "tests/game/enemies/EnemyTestModel.h"

#include <bit>
#include <cmath>
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <string>
#include <vector>

using namespace game;
using enemytest::ModelValues;
using enemytest::Target;

namespace {

constexpr float STEP = 1.0f / 120.0f;

// Stands in for the run's coin account and adds up what blocks pay, ignoring where they pay it.
struct CoinCounter : RunCoins {
    BigValue paid;
    void AddCoins(const BigValue& coins, glm::vec3) override { paid = paid + coins; }
};

// One enemy on an empty field; targets, blocks and the message layer are added by each test.
class EnemyTest : public testing::Test {
  protected:
    EnemyTest() { engine.GetLog().SetStderrEnabled(false); }
    // The pointer is static and outlives the fixture, while the manager belongs to this engine's
    // scene. Without the reset the next test would start with a pointer to a destroyed object.
    ~EnemyTest() override { FloatingMessageManager::Instance = nullptr; }

    Enemy& Spawn(glm::vec3 position, ModelValues values = {}) {
        return engine.GetScene().Instantiate(enemytest::EnemyModel("Zombie", values), position);
    }
    Target& PlaceTarget(glm::vec3 position) { return enemytest::PlaceTarget(engine, position); }

    /// The damage numbers: a world-space canvas with a message template of one text.
    void ShowMessages() {
        engine::Scene& scene = engine.GetScene();
        auto& canvas = engine::RectTransform::Create(scene, "Messages");
        canvas.Object().AddComponent<engine::Canvas>().SetRenderMode(engine::CanvasRenderMode::WorldSpace);
        auto& manager = scene.CreateObject("FloatingMessageManager").AddComponent<FloatingMessageManager>();
        manager.canvasTransform = &canvas.GetTransform();
        // The builder has to set textComponent, since Messages() reads the shown number through
        // it.
        manager.messagePrefab = {"Message", [](engine::GameObject& root) -> FloatingMessage& {
                                     root.AddComponent<engine::RectTransform>();
                                     auto& message = root.AddComponent<FloatingMessage>();
                                     message.textComponent = &root.AddComponent<engine::Text>();
                                     return message;
                                 }};
    }
    // Texts come in the order the scene reports the messages; the test with two hits relies on
    // that being the order of creation.
    std::vector<std::string> Messages() {
        std::vector<std::string> texts;
        for (FloatingMessage* message : engine.GetScene().FindObjectsOfType<FloatingMessage>())
            texts.push_back(message->textComponent->GetText());
        return texts;
    }

    // The block keeps a pointer to the counter, so the counter must live as long as the block can
    // still be broken. No layer is set here; the enemy model's block mask is layer 0.
    Block& PlaceBlock(glm::vec3 position, float hp, CoinCounter& coins) {
        engine::GameObject& object = engine.GetScene().CreateObject("Block");
        object.SetTag("Block");
        object.GetTransform().SetPosition(position);
        object.AddComponent<engine::BoxCollider>();
        auto& block = object.AddComponent<Block>();
        block.runCoins = &coins;
        content::LevelBlock definition;
        definition.hp = hp;
        // The amount the "Untouched" case expects to be paid.
        definition.coinsForDestroy = 4;
        block.Setup(definition, false);
        return block;
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            engine.Frame(STEP);
    }
    // Adding 0.5 rounds to the nearest frame: 0.05 s is 6 steps, and a quotient of 5.9999 would
    // otherwise be cut to 5.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds / STEP + 0.5f)); }

    engine::Engine engine;
};

struct AttackCase {
    const char* name;
    float attackRate;
};

class EnemyAttack : public EnemyTest, public testing::WithParamInterface<AttackCase> {};

struct RoundingCase {
    const char* name;
    float amount;
    const char* shown;
};

class EnemyDamageNumber : public EnemyTest, public testing::WithParamInterface<RoundingCase> {};

struct OrderCase {
    const char* name;
    float firstX; // where the target registered first stands; the second stands mirrored
};

class EnemyTargetOrder : public EnemyTest, public testing::WithParamInterface<OrderCase> {};

struct BlockCase {
    const char* name;
    bool touched;
    int coinsWhenBroken;
};

class EnemyBlockContact : public EnemyTest, public testing::WithParamInterface<BlockCase> {};

struct AheadCase {
    const char* name;
    float blockZ; // centre of a unit block straight ahead of an enemy at the origin
    bool damaged;
};

class EnemyBlockAhead : public EnemyTest, public testing::WithParamInterface<AheadCase> {};

} // namespace

TEST_P(EnemyAttack, AtExactlyAttackRadiusStandsAndStrikesFirstAfterOneCooldown) {
    // Exactly the model's default attack radius, so the comparison with the radius has to include
    // equality; otherwise the enemy would take a step and fail the position check at the end.
    Target& target = PlaceTarget({0.0f, 0.0f, 1.5f});
    Enemy& enemy = Spawn({0.0f, 0.0f, 0.0f}, {.attackRate = GetParam().attackRate});
    const float cooldown = 1.0f / GetParam().attackRate;

    Seconds(cooldown - 0.05f);
    EXPECT_EQ(enemy.Target(), &target);
    EXPECT_EQ(target.Hp(), 1000.0f) << "no strike before one cooldown has passed";
    // The blow lands HIT_TIME into the attack clip, not when the strike starts. At one strike per
    // second the checks fall at 0.95 s, 1.25 s and 2.25 s, around blows at about 1.2 s and 2.2 s.
    Seconds(0.05f + enemytest::HIT_TIME + 0.05f);
    EXPECT_EQ(target.Hp(), 990.0f);
    Seconds(cooldown);
    EXPECT_EQ(target.Hp(), 980.0f) << "one strike per cooldown";
    EXPECT_EQ(enemy.GetTransform().Position(), glm::vec3(0.0f)) << "a striking enemy does not move";
}

INSTANTIATE_TEST_SUITE_P(Enemy, EnemyAttack,
                         testing::Values(AttackCase{"OncePerSecond", 1.0f},
                                         AttackCase{"TwicePerSecond", 2.0f},
                                         AttackCase{"EveryTwoSeconds", 0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnemyTest, WithNoTargetWalksAlongWorldForward) {
    Enemy& enemy = Spawn({1.0f, 0.0f, 0.0f}, {.speed = 2.0f});
    Seconds(2.0f);
    EXPECT_EQ(enemy.Target(), nullptr);
    const glm::vec3 position = enemy.GetTransform().Position();
    EXPECT_EQ(position.x, 1.0f);
    EXPECT_EQ(position.y, 0.0f);
    // 2 units per second for 2 s is 4 units. The margin of 0.05 is about three frames of walking,
    // while x and y must not drift at all.
    EXPECT_NEAR(position.z, 4.0f, 0.05f);
}

TEST_F(EnemyTest, WalksStraightAtATargetOutOfReachAndTurnsToFaceIt) {
    // The target is 10 units away in direction (0.6, 0, 0.8), so x / z stays 6 / 8 = 0.75 on a
    // straight path. After 1 s the enemy has covered 2 units and is still well out of reach.
    Target& target = PlaceTarget({6.0f, 0.0f, 8.0f});
    Enemy& enemy = Spawn({0.0f, 0.0f, 0.0f}, {.speed = 2.0f});
    Seconds(1.0f);
    EXPECT_EQ(enemy.Target(), &target);
    const glm::vec3 position = enemy.GetTransform().Position();
    EXPECT_NEAR(glm::length(position), 2.0f, 0.05f);
    EXPECT_NEAR(position.x / position.z, 0.75f, 1e-3f);
    // A dot product above 0.999 means facing within about 2.6 degrees of the target.
    EXPECT_GT(glm::dot(enemy.GetTransform().Forward(), glm::vec3(0.6f, 0.0f, 0.8f)), 0.999f);
}

TEST_P(EnemyTargetOrder, OfTwoTargetsAtOneDistanceTakesTheOneTheQueryReportsFirst) {
    Target& first = PlaceTarget({GetParam().firstX, 0.0f, 3.0f});
    // Mirrored in x, so both targets are equally far away. Running the test with either sign shows
    // that the order of the query decides, not a preference for one side.
    PlaceTarget({-GetParam().firstX, 0.0f, 3.0f});
    Enemy& enemy = Spawn({0.0f, 0.0f, 0.0f});
    Frames(1);
    EXPECT_EQ(enemy.Target(), &first);
}

INSTANTIATE_TEST_SUITE_P(Enemy, EnemyTargetOrder,
                         testing::Values(OrderCase{"FirstOnTheLeft", -2.0f},
                                         OrderCase{"FirstOnTheRight", 2.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnemyTest, AHitAfterDeathChangesNoHitPointsNorDiesAgainButFlashesAndShowsItsNumber) {
    ShowMessages();
    Enemy& enemy = Spawn({0.0f, 0.0f, 0.0f});
    Frames(1);
    int deaths = 0;
    enemy.onDeathEvent.AddListener([&](DamageableObject&) { ++deaths; });
    // More than the model's 20 hit points, so this hit kills.
    enemy.TakeDamage(25.0f);
    ASSERT_TRUE(enemy.IsDead());
    // Called by hand because a whole frame would remove the dead enemy before the second hit.
    enemy.flashHitEffect->OnUpdate(); // the flash has begun to fade
    // Without this the later check on the timer would pass even if the second hit did not restart
    // the flash.
    ASSERT_LT(enemy.flashHitEffect->BlinkTimer(), enemy.flashHitEffect->blinkDuration);

    enemy.TakeDamage(7.0f); // in the same frame, before the dead enemy is gone
    // Hit points stop at 0 instead of going to -5 or -12.
    EXPECT_EQ(enemy.Hp(), 0.0f);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(enemy.flashHitEffect->BlinkTimer(), enemy.flashHitEffect->blinkDuration);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"25", "7"}));
}

TEST_F(EnemyTest, AFlashBrightensTheMaterialAndFadesBackToItsColour) {
    Enemy& enemy = Spawn({0.0f, 0.0f, 0.0f}, {.hp = 100.0f});
    Frames(1);
    // Holding the reference across frames works because the flash changes this same material in
    // place.
    const engine::Material& material = Enemy::ModelMaterial(*enemy.meshRenderer);
    EXPECT_EQ(material.color, glm::vec4(1.0f));
    enemy.TakeDamage(1.0f);
    Frames(1);
    EXPECT_GT(material.color.x, 5.5f); // 1 + 5 × almost all of the flash left
    // One frame of the flash has already passed, so a full blinkDuration more takes it beyond its
    // end, and the colour must be back exactly, not nearly.
    Seconds(enemy.flashHitEffect->blinkDuration);
    EXPECT_EQ(material.color, glm::vec4(1.0f));
}

// The flash at rest leaves the frame's updates; a hit brings it back, however long it rested,
// and the fade is the first one's, frame by frame and bit for bit.
TEST_F(EnemyTest, AFlashAfterALongRestFadesExactlyAsTheFirst) {
    // Enough hit points that neither hit kills; a dead enemy would take its flash with it.
    Enemy& enemy = Spawn({0.0f, 0.0f, 0.0f}, {.hp = 1000.0f});
    Frames(1);
    const engine::Material& material = Enemy::ModelMaterial(*enemy.meshRenderer);
    // The cast cuts off a partial frame; the three extra frames make sure the recording runs past
    // the end of the fade.
    const int fade = static_cast<int>(enemy.flashHitEffect->blinkDuration / STEP) + 3;
    std::vector<glm::vec4> first;
    for (int flash = 0; flash < 2; ++flash) {
        enemy.TakeDamage(1.0f);
        for (int i = 0; i < fade; ++i) {
            Frames(1);
            // The first flash is recorded and the second compared with it. Exact equality would
            // reveal a flash whose first step after waking counted in the time spent resting.
            if (flash == 0)
                first.push_back(material.color);
            else
                EXPECT_EQ(material.color, first[static_cast<size_t>(i)]) << "frame " << i;
        }
        EXPECT_EQ(material.color, glm::vec4(1.0f));
        Frames(200); // at rest
        EXPECT_TRUE(enemy.flashHitEffect->Asleep());
        EXPECT_LT(enemy.flashHitEffect->BlinkTimer(), 0.0f);
    }
    // Guards the comparison: two flashes that never lit up would also be equal.
    EXPECT_GT(first.front().x, 5.5f);
}

TEST_F(EnemyTest, WithReducedEffectsAndNoDamageNumbersAHitFlashesGentlyAndShowsNoNumber) {
    engine::Scene& scene = engine.GetScene();
    {
        engine::Scene::BuildScope build(scene);
        G& g = scene.CreateObject("G").AddComponent<G>();
        g.saveSystem = &scene.CreateObject("SaveLoadSystem").AddComponent<SaveLoadSystem>();
    }
    SettingsData settings;
    settings.damageNumbers = false;
    settings.reducedEffects = true;
    // Saved before the enemy exists and is hit, so the hit meets the changed settings.
    G::I->saveSystem->SaveSettings(settings);
    // The message layer is present on purpose: an empty list then comes from the setting and not
    // from a missing manager.
    ShowMessages();
    Enemy& enemy = Spawn({0.0f, 0.0f, 0.0f}, {.hp = 100.0f});
    Frames(1);
    enemy.TakeDamage(1.0f);
    Frames(1);
    const float brightness = Enemy::ModelMaterial(*enemy.meshRenderer).color.x;
    EXPECT_GT(brightness, 1.5f); // still a visible flash
    // The upper bound is the resting colour of 1 plus the reduced share of the full intensity; the
    // small addition allows for float rounding.
    EXPECT_LT(brightness,
              1.0f + enemy.flashHitEffect->blinkIntensity * FlashHitEffect::REDUCED_INTENSITY_SHARE + 1e-3f);
    EXPECT_TRUE(Messages().empty());
    G::I = nullptr; // the engine drops the scene without hooks
}

TEST_P(EnemyDamageNumber, ShowsTheDamageRoundedHalfAwayFromZero) {
    ShowMessages();
    Enemy& enemy = Spawn({0.0f, 0.0f, 0.0f}, {.hp = 1e6f});
    // The number is read without running a frame, so it has to be created within TakeDamage.
    enemy.TakeDamage(GetParam().amount);
    EXPECT_EQ(Messages(), std::vector<std::string>{GetParam().shown});
}

// The halves 0.5, 2.5 and 12.5 tell the rounding rules apart: rounding half to even would show 0,
// 2 and 12 instead of 1, 3 and 13.
INSTANTIATE_TEST_SUITE_P(
    Enemy, EnemyDamageNumber,
    testing::Values(RoundingCase{"BelowHalf", 0.4f, "0"}, RoundingCase{"Half", 0.5f, "1"},
                    RoundingCase{"TwelveAndAHalf", 12.5f, "13"}, RoundingCase{"TwoAndAHalf", 2.5f, "3"},
                    RoundingCase{"JustBelowAHalf", 99.49f, "99"}, RoundingCase{"Thousands", 1234.0f, "1234"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(EnemyBlockContact, ABlockAnEnemyGroundAtPaysNothingWhenItBreaksLater) {
    CoinCounter coins;
    Block& block = PlaceBlock({0.0f, 0.0f, 0.9f}, 1e6f, coins);
    // The block's near face is at z = 0.9 - 0.5 = 0.4, within reach of a full-sized enemy at the
    // origin. Speed 0 keeps the enemy in place, so the distance alone decides whether they touch;
    // from -20 it never gets there.
    Enemy& enemy = Spawn({0.0f, 0.0f, GetParam().touched ? 0.0f : -20.0f}, {.speed = 0.0f});
    Seconds(Enemy::FADE_IN_DURATION + 0.1f); // grown to its size, it reaches the block
    if (GetParam().touched) {
        EXPECT_LT(block.Hp(), 1e6f) << "a touching enemy grinds the block";
    } else {
        EXPECT_EQ(block.Hp(), 1e6f);
    }
    // The enemy is gone before the block breaks, so the block itself has to remember having been
    // ground.
    engine.Destroy(enemy.Object());
    Frames(1);
    block.TakeDamage(2e6f); // the train breaks it
    EXPECT_TRUE(block.IsDead());
    EXPECT_EQ(coins.paid, BigValue(GetParam().coinsWhenBroken));
}

INSTANTIATE_TEST_SUITE_P(Enemy, EnemyBlockContact,
                         testing::Values(BlockCase{"Touched", true, 0}, BlockCase{"Untouched", false, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnemyTest, ATouchingEnemyGrindsAThousandHitPointsASecond) {
    CoinCounter coins;
    Block& block = PlaceBlock({0.0f, 0.0f, 0.9f}, 1e6f, coins);
    Spawn({0.0f, 0.0f, 0.0f}, {.speed = 0.0f});
    Seconds(Enemy::FADE_IN_DURATION);
    // Measured once the enemy has grown, as the contact begins at some point during the fade-in.
    // From here 1000 per second for 0.5 s is 500, and the margin of 20 is a little over two
    // frames' worth.
    const float before = block.Hp();
    Seconds(0.5f);
    EXPECT_NEAR(before - block.Hp(), 500.0f, 20.0f);
}

TEST_F(EnemyTest, AStatFactorScalesDamageAndFullHitPointsAndHealsToThem) {
    Enemy& enemy = Spawn({0.0f, 0.0f, 0.0f}, {.damage = 10.0f, .hp = 20.0f});
    // Leaves 15 of 20 hit points, so the check below can tell healing to the new maximum of 26
    // from scaling what was left.
    enemy.TakeDamage(5.0f);
    enemy.SetStatFactors(1.3f);
    EXPECT_FLOAT_EQ(enemy.damage, 13.0f);
    EXPECT_FLOAT_EQ(enemy.startHp, 26.0f);
    EXPECT_EQ(enemy.Hp(), enemy.startHp);
    EXPECT_FALSE(enemy.IsDead());
}

TEST_F(EnemyTest, ATextureReachesTheModelsMaterialAndNoOtherEnemys) {
    Enemy& green = Spawn({0.0f, 0.0f, 0.0f});
    Enemy& grey = Spawn({3.0f, 0.0f, 0.0f});
    green.SetTexture("zombie_green");
    // Set after the first one and before either is read: with a shared material both would report
    // the grey texture.
    grey.SetTexture("zombie_grey");
    EXPECT_EQ(green.meshRenderer->EffectiveMainTexture(), "zombie_green");
    EXPECT_EQ(grey.meshRenderer->EffectiveMainTexture(), "zombie_grey");
}

TEST_F(EnemyTest, ADeadTargetIsDroppedForTheNearestLivingOne) {
    Target& near = PlaceTarget({0.0f, 0.0f, 1.0f});
    Target& far = PlaceTarget({0.0f, 0.0f, -4.0f});
    Enemy& enemy = Spawn({0.0f, 0.0f, 0.0f}, {.speed = 0.0f});
    Frames(1);
    ASSERT_EQ(enemy.Target(), &near);
    // The test target's Die does nothing, so the dead target stays in the scene, still nearer than
    // the other. The enemy has to pass it over because it is dead, not because it has vanished.
    near.TakeDamage(1e6f);
    // A new target may be chosen as late as the next detection, so the wait is one interval and a
    // little more.
    Seconds(Enemy::DETECTION_INTERVAL + 0.05f);
    EXPECT_EQ(enemy.Target(), &far);
}

TEST_F(EnemyTest, DiesIntoItsBurstsAndIsGoneByTheNextFrame) {
    Enemy& enemy = Spawn({1.0f, 0.0f, 2.0f});
    std::vector<glm::vec3> bursts;
    // Makes a prefab whose builder notes where its object stands, which requires that the object
    // is placed before the builder runs. The list is captured by reference and has to outlive the
    // enemy's death.
    const auto recorder = [&bursts](const char* name) {
        return engine::Prefab<engine::Transform>{name,
                                                 [&bursts](engine::GameObject& root) -> engine::Transform& {
                                                     bursts.push_back(root.GetTransform().Position());
                                                     return root.GetTransform();
                                                 }};
    };
    enemy.deathEffect = recorder("Death");
    enemy.destroyParticles = recorder("Dust");
    // A weak reference can be tested after the object is gone, where the plain reference would
    // dangle.
    engine::WeakRef<engine::GameObject> object(&enemy.Object());
    enemy.TakeDamage(1e6f);
    // Both bursts appear within TakeDamage: first one at the enemy's position, then one a unit
    // above it. The names are not recorded, so this fixes the order of the places and not which
    // effect made which.
    EXPECT_EQ(bursts, (std::vector<glm::vec3>{{1.0f, 0.0f, 2.0f}, {1.0f, 1.0f, 2.0f}}));
    Frames(1);
    EXPECT_FALSE(object);
}

TEST_P(EnemyBlockAhead, DamagesTheBlockItFacesWithinTheRayOnly) {
    CoinCounter coins;
    Block& block = PlaceBlock({0.0f, 0.0f, GetParam().blockZ}, 100.0f, coins);
    Enemy& enemy = Spawn({0.0f, 0.0f, 0.0f}, {.speed = 0.0f});
    Seconds(Enemy::FADE_IN_DURATION + 0.1f);
    // Shows that the frames so far did no harm, so the loss below comes from the single call
    // alone.
    ASSERT_EQ(block.Hp(), 100.0f) << "not touching";
    enemy.DamageBlockAhead();
    // One call takes one frame's share of the damage per second, hence the factor STEP.
    EXPECT_FLOAT_EQ(block.Hp(),
                    GetParam().damaged ? 100.0f - Enemy::BLOCK_AHEAD_DAMAGE_PER_SECOND * STEP : 100.0f);
}

// With unit blocks the near faces lie at z = 1.0 and 3.0, so the ray has to end between them; the
// third block is as close as the first but behind the enemy.
INSTANTIATE_TEST_SUITE_P(Enemy, EnemyBlockAhead,
                         testing::Values(AheadCase{"WithinReach", 1.5f, true},
                                         AheadCase{"BeyondTheRay", 3.5f, false},
                                         AheadCase{"Behind", -1.5f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A walk cycle's phase wraps to the very number std::fmod gives, at the ends of a turn, one
// float either side of them, past two turns and for what no frame should bring (negative,
// infinite, not a number).
TEST(EnemyWalkCycleTest, PhaseWrapsExactlyAsTheRemainder) {
    const float turn = 2.0f * 3.14159265f;
    std::vector<float> phases = {0.0f, -0.0f, 1e-30f, 1.0f, turn, 2.0f * turn, 3.0f * turn, 100.0f, -1.0f, -turn,
                                 INFINITY, -INFINITY, NAN};
    // The neighbouring floats just below and just above one and two turns, where a wrong
    // comparison would show first.
    for (float edge : {turn, 2.0f * turn})
        for (float p : {std::nextafter(edge, 0.0f), std::nextafter(edge, 100.0f)})
            phases.push_back(p);
    // 4000 × 0.0033 = 13.2, just past two turns at about 12.57.
    for (int i = 0; i <= 4000; ++i) // two turns and a little, in small steps
        phases.push_back(static_cast<float>(i) * 0.0033f);
    // A turn of zero makes std::fmod return NaN, and a negative turn gives the same result as its
    // positive value; both are expected of WrapPhase too.
    for (const float wrapTurn : {turn, 1.0f, 0.0f, -turn})
        for (const float p : phases) {
            const float got = game::WrapPhase(p, wrapTurn), want = std::fmod(p, wrapTurn);
            if (std::isnan(want))
                EXPECT_TRUE(std::isnan(got)) << p << " in turns of " << wrapTurn;
            else
                EXPECT_EQ(std::bit_cast<uint32_t>(got), std::bit_cast<uint32_t>(want))
                    << p << " in turns of " << wrapTurn << ": " << got << " against " << want;
        }
}
