/*
 * Checks how a terrain block takes damage, shows cracks, breaks and starts over. The fixture puts
 * one real block into a bare engine scene and gives it a coin receiver that records payments, so a
 * test can hit the block and then read its material, the scene, the sound count and the payments.
 * Setup comes first in a test, as it loads the hit points and clears what the previous life left
 * behind. No frame runs after a hit, so the effects checked have to happen inside TakeDamage
 * itself.
 */
#include "game/terrain/Block.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "game/audio/SoundManager.h"
#include "game/terrain/RunCoins.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace game;

namespace {

struct Payment {
    BigValue coins;
    glm::vec3 position;
};

// Keeps the payments in the order they arrive instead of adding them up, so a test can tell no
// payment from a wrong or repeated one.
struct RecordingCoins : RunCoins {
    std::vector<Payment> payments;
    void AddCoins(const BigValue& coins, glm::vec3 position) override {
        payments.push_back({coins, position});
    }
};

class BlockTest : public testing::Test {
  protected:
    void SetUp() override {
        engine::GameObject& object = engine.GetScene().CreateObject("block");
        object.GetTransform().SetPosition(glm::vec3(1.0f, 0.5f, 7.0f));
        renderer = &object.AddComponent<engine::MeshRenderer>(engine::PrimitiveShape::Cube,
                                                              std::make_shared<engine::Material>("block"));
        block = &object.AddComponent<Block>();
        block->destroyTextures = {"crack_0", "crack_1", "crack_2", "crack_3", "crack_4"};
        // A bare emitter is enough here; the break test finds the burst by its object name.
        block->destroyParticles = {"Burst", [](engine::GameObject& root) -> engine::ParticleEmitter& {
                                       return root.AddComponent<engine::ParticleEmitter>();
                                   }};
        block->runCoins = &coins;

        // The clip and the audio source are in place before the frame below, in which the manager
        // starts.
        engine::GameObject& sounds = engine.GetScene().CreateObject("Sounds");
        auto& manager = sounds.AddComponent<SoundManager>();
        Sound hit;
        hit.type = SoundType::Hit;
        hit.clip = engine::AudioClip::Silence("hit", 0.2f);
        manager.sounds = {hit};
        manager.sceneAudioSource = &sounds.AddComponent<engine::AudioSource>();
        engine.Frame(0.0f); // the sound manager starts
        definition.blockType = content::BlockType::Gold;
        definition.texture = "gold";
        definition.coinsForDestroy = 3;
        // With 100 hit points, a hit's damage is also the percent it takes off, so the crack cases
        // read as percentages.
        definition.hp = 100.0f;
    }

    engine::Engine engine;
    RecordingCoins coins;
    content::LevelBlock definition;
    // The scene owns the block and its renderer; the fixture only borrows them.
    Block* block = nullptr;
    engine::MeshRenderer* renderer = nullptr;

    // Reads the material in use on this block; the crack test reads the shared one as well, to see
    // that it stays unmarked.
    std::string Overlay() const { return renderer->ActiveMaterial()->GetTexture(Block::DESTROY_TEXTURE); }
    std::string Base() const { return renderer->ActiveMaterial()->GetTexture(Block::BASE_TEXTURE); }
};

// The hits are applied in order, a negative one heals, and the overlay is the one expected after
// the last.
struct CrackCase {
    const char* name;
    std::vector<float> hits;
    const char* overlay;
};

class BlockCracks : public BlockTest, public testing::WithParamInterface<CrackCase> {};
class BlockBreak : public BlockTest, public testing::WithParamInterface<bool> {};

} // namespace

TEST_P(BlockCracks, OverlayFollowsThePercentLeft) {
    block->Setup(definition, false);
    for (float hit : GetParam().hits)
        block->TakeDamage(hit);
    EXPECT_EQ(Overlay(), GetParam().overlay);
    EXPECT_EQ(renderer->SharedMaterial()->GetTexture(Block::DESTROY_TEXTURE), "")
        << "cracks stay on this block";
}

// The results fit six equal bands for five textures: 84 left is above 5/6 (83.3) and shows
// nothing, 83 is below it and shows crack_0, 66 is below 4/6 (66.7) and shows crack_1. In the last
// case 60 damage leaves 40 and crack_2, and healing to 90 does not take the crack back.
INSTANTIATE_TEST_SUITE_P(Block, BlockCracks,
                         testing::Values(CrackCase{"At84", {16.0f}, ""},
                                         CrackCase{"At83", {17.0f}, "crack_0"},
                                         CrackCase{"At66", {20.0f, 14.0f}, "crack_1"},
                                         CrackCase{"FullTo10InOneHit", {90.0f}, "crack_4"},
                                         CrackCase{"HealedBackKeepsTheCrack", {60.0f, -50.0f}, "crack_2"}),
                         [](const testing::TestParamInfo<CrackCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_P(BlockBreak, BurstsAndSwitchesOffPayingOnlyWhenTheTrainBrokeIt) {
    const bool pushedByEnemy = GetParam();
    block->Setup(definition, false);
    // Has to follow Setup, which resets the flag to false.
    block->enemyDestroy = pushedByEnemy;
    block->TakeDamage(100.0f);

    EXPECT_TRUE(block->IsDead());
    EXPECT_FALSE(block->Object().ActiveSelf());
    const engine::GameObject* burst = engine.GetScene().Find("Burst");
    ASSERT_NE(burst, nullptr);
    // The block stands at y 0.5, so the burst appears 1 above it and the coins 1.3 above it, at
    // 1.8.
    EXPECT_EQ(burst->GetTransform().Position(), glm::vec3(1.0f, 1.5f, 7.0f));
    EXPECT_TRUE(burst->GetComponent<engine::ParticleEmitter>()->IsAlive());
    EXPECT_EQ(engine.Audio().NullBackend()->PlayCount("hit"), 1);
    if (pushedByEnemy) {
        EXPECT_TRUE(coins.payments.empty());
    } else {
        ASSERT_EQ(coins.payments.size(), 1u);
        EXPECT_EQ(coins.payments[0].coins, BigValue(3));
        EXPECT_FLOAT_EQ(coins.payments[0].position.y, 1.8f);
    }
}

INSTANTIATE_TEST_SUITE_P(Block, BlockBreak, testing::Bool(), [](const testing::TestParamInfo<bool>& info) {
    return info.param ? "EnemyDestroy" : "Train";
});

TEST_F(BlockTest, SetupStartsEveryLifeAfresh) {
    block->Setup(definition, true);
    block->enemyDestroy = true;
    // The first hit leaves 50 and the second kills, so the next Setup meets a cracked, dead block
    // with the enemy flag set.
    block->TakeDamage(50.0f);
    block->TakeDamage(60.0f);
    ASSERT_TRUE(block->IsDead());

    content::LevelBlock stone = definition;
    stone.texture = "stone";
    stone.hp = 10.0f;
    block->Setup(stone, false);
    EXPECT_FALSE(block->IsDead());
    EXPECT_FALSE(block->enemyDestroy);
    EXPECT_EQ(block->Hp(), 10.0f);
    EXPECT_EQ(Overlay(), "");
    EXPECT_EQ(Base(), "stone");
    EXPECT_FALSE(block->EnableHealthBar());
}

TEST_F(BlockTest, NoHitPointsBreaksAtTheFirstHitEvenOfZero) {
    definition.hp = 0.0f;
    block->Setup(definition, false);
    // Having no hit points does not count as dead until a hit arrives, so the break and its
    // payment still happen, once.
    EXPECT_FALSE(block->IsDead());
    block->TakeDamage(0.0f);
    EXPECT_TRUE(block->IsDead());
    EXPECT_EQ(coins.payments.size(), 1u);
}

TEST_F(BlockTest, StatFactorsScaleFullHitPointsAndKeepTheBarSetting) {
    for (const bool bar : {true, false}) {
        block->Setup(definition, bar);
        block->TakeDamage(40.0f);
        // The scaled value replaces the 60 left after the hit. The second pass expects 130 again,
        // not 169, so factors do not pile up from one life to the next.
        block->SetStatFactors(1.3f);
        EXPECT_FLOAT_EQ(block->startHp, 130.0f);
        EXPECT_FLOAT_EQ(block->Hp(), 130.0f);
        EXPECT_EQ(block->EnableHealthBar(), bar);
        EXPECT_EQ(Overlay(), "");
    }
}
