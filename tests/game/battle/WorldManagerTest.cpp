/*
 * Checks how the world manager takes over the saved world and level, advances them after a win,
 * keeps them after a loss, and what it shows while the player browses the map. Start writes a save
 * into the preferences and builds a small scene; the indices then travel from the save system
 * through G to the manager. Reports leave the manager through the SafePublisherSdk wrapper and end
 * in a recorder, so a test can compare their order and numbers. Results are read both from the
 * manager and from the stored text, which shows that progress was really written.
 */
#include "game/battle/WorldManager.h"

#include "engine/core/Engine.h"
#include "engine/save/PrefsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/G.h"
#include "game/core/SafePublisherSdk.h"
#include "game/core/SaveLoadSystem.h"
#include "game/core/SaveRecordJson.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace game;

namespace {

// Five levels in every world make the reported numbers easy to follow: the tests expect world * 5
// + level + 1, with both indices counted from 0.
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

struct RecordingSdk : PublisherSdk {
    std::vector<std::string> reports;
    bool failing = false;
    void RegisterReadyListener(std::function<void()>) override {}
    void Initialize() override {}
    void Record(const char* what, int64_t level) {
        // Thrown before the entry is added, so a failed report leaves no trace in the list.
        if (failing) throw std::runtime_error("network down");
        reports.push_back(fmt::format("{} {}", what, level));
    }
    void NotifyLevelStarted(int64_t level) override { Record("started", level); }
    void NotifyLevelCompleted(int64_t level) override { Record("completed", level); }
    void NotifyLevelFailed(int64_t level) override { Record("failed", level); }
};

// The start-up path of the game: the save is restored by G, which hands the saved indices to
// the world manager.
class WorldManagerTest : public testing::Test {
  protected:
    // Takes indices outside the content as well, since bringing them into range is what the clamp
    // cases test. Called once per test, before anything that uses the pointers below.
    void Start(int savedWorld, int savedLevel) {
        PlayerData saved;
        saved.worldIndex = savedWorld;
        saved.levelIndex = savedLevel;
        // Has to be stored before the scene is built, because G restores the save during start-up.
        engine.Prefs().SetString(SaveLoadSystem::PLAYER_DATA_KEY, PlayerDataToJson(saved));

        engine::Scene& scene = engine.GetScene();
        // Stays open until the end of the function, so the components are wired to each other
        // before the build is finished. G needs both its save system and its manager to hand the
        // indices over.
        engine::Scene::BuildScope build(scene);
        G& g = scene.CreateObject("G").AddComponent<G>();
        g.saveSystem = save = &scene.CreateObject("SaveLoadSystem").AddComponent<SaveLoadSystem>();
        g.worldManager = manager = &scene.CreateObject("WorldManager").AddComponent<WorldManager>();
        manager->worlds = ThreeWorldsOfFiveLevels();
        // The manager gets the wrapper, not the recorder itself; an exception from the recorder is
        // then logged instead of breaking off the win.
        manager->sdk = &safeSdk;
        manager->worldNameText = worldName = &scene.CreateObject("worldName").AddComponent<engine::Text>();
        manager->levelNameText = levelName = &scene.CreateObject("levelName").AddComponent<engine::Text>();
        manager->startWorldBtn = startButton = &scene.CreateObject("start").AddComponent<engine::Button>();
    }
    std::string WorldNameText() const { return worldName->GetText(); }
    std::string LevelNameText() const { return levelName->GetText(); }
    bool StartWorldButtonShown() const { return startButton->Object().ActiveSelf(); }

    // Parses the preferences anew on each call, so it shows what was written and not what the save
    // system holds in memory. A text that cannot be read makes value() throw and fails the test.
    PlayerData Stored() {
        return PlayerDataFromJson(engine.Prefs().GetString(SaveLoadSystem::PLAYER_DATA_KEY)).record.value();
    }

    engine::Engine engine;
    RecordingSdk sdk;
    // Built from the recorder and the engine's log, so both have to be declared above it.
    SafePublisherSdk safeSdk{sdk, engine.GetLog()};
    SaveLoadSystem* save = nullptr;
    WorldManager* manager = nullptr;
    engine::Text* worldName = nullptr;
    engine::Text* levelName = nullptr;
    engine::Button* startButton = nullptr;
};

struct Indices {
    int world;
    int level;
};

struct ClampCase {
    const char* name;
    Indices saved;
    // Indices count from 0, the texts beside them from 1: world 1, level 2 reads "2. Mines" and
    // "Level 3/5".
    Indices expected;
    const char* worldText;
    const char* levelText;
};

struct AdvanceCase {
    const char* name;
    Indices from;
    Indices to;
    // Includes the start of the level that follows the win, so it also proves which level is
    // played next.
    std::vector<std::string> reports;
};

class WorldManagerClamp : public WorldManagerTest, public testing::WithParamInterface<ClampCase> {};
class WorldManagerAdvance : public WorldManagerTest, public testing::WithParamInterface<AdvanceCase> {};

} // namespace

TEST_P(WorldManagerClamp, StartUpUsesSavedIndicesWithinTheContent) {
    const ClampCase& c = GetParam();
    Start(c.saved.world, c.saved.level);
    EXPECT_EQ(manager->WorldIndex(), c.expected.world);
    EXPECT_EQ(manager->LevelIndex(), c.expected.level);
    EXPECT_EQ(WorldNameText(), c.worldText);
    EXPECT_EQ(LevelNameText(), c.levelText);
    // The map reports the current world once it has built its pages: it stays startable.
    manager->OnWorldSelected(manager->WorldIndex());
    EXPECT_TRUE(StartWorldButtonShown());
    EXPECT_EQ(LevelNameText(), c.levelText);
}

// World and level are each brought to the nearest valid index: 7 and 9 become 2 and 4, the last of
// three worlds and of five levels, and negative values become 0.
INSTANTIATE_TEST_SUITE_P(WorldManager, WorldManagerClamp,
                         testing::Values(ClampCase{"Saved", {1, 2}, {1, 2}, "2. Mines", "Level 3/5"},
                                         ClampCase{"BeyondContent", {7, 9}, {2, 4}, "3. Core", "Level 5/5"},
                                         ClampCase{"Negative", {-1, -3}, {0, 0}, "1. Quarry", "Level 1/5"}),
                         [](const testing::TestParamInfo<ClampCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_P(WorldManagerAdvance, WinReportsThenAdvancesAndSaves) {
    const AdvanceCase& c = GetParam();
    Start(c.from.world, c.from.level);
    manager->StartLevel();
    manager->CompleteLevel();
    // The second start reports the number made from the advanced indices, while the completion
    // before it must still carry the number of the level that was played.
    manager->StartLevel();
    EXPECT_EQ(sdk.reports, c.reports);
    EXPECT_EQ(manager->WorldIndex(), c.to.world);
    EXPECT_EQ(manager->LevelIndex(), c.to.level);
    EXPECT_EQ(save->playerData.worldIndex, c.to.world);
    EXPECT_EQ(Stored().worldIndex, c.to.world);
    EXPECT_EQ(Stored().levelIndex, c.to.level);
}

// World 1, level 4 is reported as 1 * 5 + 4 + 1 = 10, and the next world opens with 11. After
// level 15 there is nothing to advance to, so the indices stay and 15 starts again.
INSTANTIATE_TEST_SUITE_P(
    WorldManager, WorldManagerAdvance,
    testing::Values(AdvanceCase{"InsideWorld", {0, 2}, {0, 3}, {"started 3", "completed 3", "started 4"}},
                    AdvanceCase{"NextWorld", {1, 4}, {2, 0}, {"started 10", "completed 10", "started 11"}},
                    AdvanceCase{"LastOfLastWorldIsReplayed",
                                {2, 4},
                                {2, 4},
                                {"started 15", "completed 15", "started 15"}}),
    [](const testing::TestParamInfo<AdvanceCase>& info) { return std::string(info.param.name); });

TEST_F(WorldManagerTest, LossReportsTheStartedLevelAndKeepsIt) {
    Start(1, 1);
    manager->StartLevel();
    manager->FailLevel();
    // World 1, level 1 gives 1 * 5 + 1 + 1 = 7, the same number for the start and the loss.
    EXPECT_EQ(sdk.reports, (std::vector<std::string>{"started 7", "failed 7"}));
    EXPECT_EQ(Stored().levelIndex, 1);
    EXPECT_EQ(manager->LevelIndex(), 1);
}

TEST_F(WorldManagerTest, FailingSdkIsLoggedAndTheWinStillCounts) {
    Start(0, 4);
    engine::LogCapture log(engine.GetLog());
    sdk.failing = true;
    // Level 4 is the last of world 0, so the win has to move the save to world 1, level 0 although
    // its report throws.
    manager->CompleteLevel();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "network down"));
    EXPECT_EQ(Stored().worldIndex, 1);
    EXPECT_EQ(Stored().levelIndex, 0);
}

TEST_F(WorldManagerTest, DifficultyFactorsGrowWithTheWorld) {
    Start(0, 0);
    // Each world adds 0.15 to the factor instead of multiplying it: world 2 has 1.3, where
    // compounding would give 1.3225.
    const float expected[] = {1.0f, 1.15f, 1.3f};
    for (int w = 0; w < 3; ++w) {
        manager->SetWorldIndex(w);
        EXPECT_FLOAT_EQ(manager->BlockHpFactor(), expected[w]);
        EXPECT_FLOAT_EQ(manager->EnemyStatsWorldFactor(), expected[w]);
    }
}

// Selecting a world changes the texts and the start button, while WorldIndex keeps the current
// world. The three selections cover a world after, before and equal to the current one.
TEST_F(WorldManagerTest, BrowsingTheMapShowsOtherWorldsWithoutMakingThemCurrent) {
    Start(1, 2);
    manager->OnWorldSelected(2); // locked: its first level, no start
    EXPECT_FALSE(StartWorldButtonShown());
    EXPECT_EQ(WorldNameText(), "3. Core");
    EXPECT_EQ(LevelNameText(), "Level 1/5");
    manager->OnWorldSelected(0); // passed: its last level
    EXPECT_FALSE(StartWorldButtonShown());
    EXPECT_EQ(LevelNameText(), "Level 5/5");
    EXPECT_EQ(manager->WorldIndex(), 1);
    manager->OnWorldSelected(1); // back home: the saved level, startable
    EXPECT_TRUE(StartWorldButtonShown());
    EXPECT_EQ(LevelNameText(), "Level 3/5");
}
