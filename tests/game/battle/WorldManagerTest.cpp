#include "game/battle/WorldManager.h"

#include "engine/core/Engine.h"

#include <gtest/gtest.h>

#include <string>

using namespace game;

namespace {

std::vector<content::WorldConfig> ThreeWorldsOfFiveLevels() {
    std::vector<content::WorldConfig> worlds(3);
    const char* names[] = {"Quarry", "Mines", "Core"};
    for (size_t w = 0; w < worlds.size(); ++w) {
        worlds[w].worldName = names[w];
        worlds[w].levels.resize(5);
        for (content::LevelConfig& level : worlds[w].levels)
            level.chunks.resize(1);
    }
    return worlds;
}

class WorldManagerTest : public testing::Test {
  protected:
    WorldManager& Make(int savedWorld, int savedLevel) {
        manager = &engine.GetScene().CreateObject("worlds").AddComponent<WorldManager>();
        manager->worlds = ThreeWorldsOfFiveLevels();
        manager->Init(savedWorld, savedLevel);
        return *manager;
    }

    engine::Engine engine;
    WorldManager* manager = nullptr;
};

struct Indices {
    int world;
    int level;
};

struct ClampCase {
    const char* name;
    Indices saved;
    Indices expected;
    const char* worldText;
    const char* levelText;
};

struct AdvanceCase {
    const char* name;
    Indices from;
    Indices to;
    int totalBefore;
    int totalAfter;
};

class WorldManagerClamp : public WorldManagerTest, public testing::WithParamInterface<ClampCase> {};
class WorldManagerAdvance : public WorldManagerTest, public testing::WithParamInterface<AdvanceCase> {};

} // namespace

TEST_P(WorldManagerClamp, InitUsesSavedIndicesWithinTheContent) {
    const ClampCase& c = GetParam();
    Make(c.saved.world, c.saved.level);
    EXPECT_EQ(manager->WorldIndex(), c.expected.world);
    EXPECT_EQ(manager->LevelIndex(), c.expected.level);
    EXPECT_EQ(manager->WorldNameText(), c.worldText);
    EXPECT_EQ(manager->LevelNameText(), c.levelText);
}

INSTANTIATE_TEST_SUITE_P(WorldManager, WorldManagerClamp,
                         testing::Values(ClampCase{"Saved", {1, 2}, {1, 2}, "2. Mines", "Level 3/5"},
                                         ClampCase{"BeyondContent", {7, 9}, {2, 4}, "3. Core", "Level 5/5"},
                                         ClampCase{"Negative", {-1, -3}, {0, 0}, "1. Quarry", "Level 1/5"}),
                         [](const testing::TestParamInfo<ClampCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_P(WorldManagerAdvance, CompleteLevelMovesOnAndTheLastLevelStays) {
    const AdvanceCase& c = GetParam();
    Make(c.from.world, c.from.level);
    EXPECT_EQ(manager->TotalLevel(), c.totalBefore);
    manager->CompleteLevel();
    EXPECT_EQ(manager->WorldIndex(), c.to.world);
    EXPECT_EQ(manager->LevelIndex(), c.to.level);
    EXPECT_EQ(manager->TotalLevel(), c.totalAfter);
}

INSTANTIATE_TEST_SUITE_P(WorldManager, WorldManagerAdvance,
                         testing::Values(AdvanceCase{"InsideWorld", {0, 2}, {0, 3}, 3, 4},
                                         AdvanceCase{"NextWorld", {1, 4}, {2, 0}, 10, 11},
                                         AdvanceCase{"LastOfLastWorld", {2, 4}, {2, 4}, 15, 15}),
                         [](const testing::TestParamInfo<AdvanceCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(WorldManagerTest, DifficultyFactorsGrowWithTheWorld) {
    const float expected[] = {1.0f, 1.15f, 1.3f};
    for (int w = 0; w < 3; ++w) {
        Make(w, 0);
        EXPECT_FLOAT_EQ(manager->BlockHpFactor(), expected[w]);
        EXPECT_FLOAT_EQ(manager->EnemyStatsWorldFactor(), expected[w]);
    }
}

TEST_F(WorldManagerTest, BrowsingTheMapShowsOtherWorldsWithoutMakingThemCurrent) {
    Make(1, 2);
    manager->OnWorldSelected(2); // locked: its first level, no start
    EXPECT_FALSE(manager->StartWorldButtonShown());
    EXPECT_EQ(manager->LevelNameText(), "Level 1/5");
    EXPECT_EQ(manager->WorldNameText(), "3. Core");
    manager->OnWorldSelected(0); // passed: its last level
    EXPECT_FALSE(manager->StartWorldButtonShown());
    EXPECT_EQ(manager->LevelNameText(), "Level 5/5");
    EXPECT_EQ(manager->WorldIndex(), 1);
    manager->OnWorldSelected(1); // back home: the saved level, startable
    EXPECT_TRUE(manager->StartWorldButtonShown());
    EXPECT_EQ(manager->LevelNameText(), "Level 3/5");
}
