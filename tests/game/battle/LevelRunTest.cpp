// Whole runs of the shipped first level, played headless the way the demo plays them.
#include "app/Demo.h"
#include "game/battle/BattleManager.h"
#include "game/battle/LevelManager.h"
#include "game/core/GameResourcesManager.h"
#include "game/core/SaveLoadSystem.h"
#include "game/core/SaveRecordJson.h"
#include "tests/game/GameFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace game;

namespace {

constexpr int MAX_FRAMES = 120 * 600; // ten minutes of game time

struct RunRecord {
    app::DemoPlayer::Outcome outcome = app::DemoPlayer::Outcome::Running;
    double seconds = 0.0;
    BigValue paid;
    BigValue runCoins;
};

RunRecord PlayFirstLevel(GameFixture& game) {
    game.engine.GetRandom().Seed(7);
    game.StartGame();
    app::DemoPlayer player(game.engine);
    for (int frame = 0; frame < MAX_FRAMES && player.AfterFrame(); ++frame)
        game.Frame();
    return {player.GetOutcome(), player.RunSeconds(), player.CoinsPaid(), G::I->battleManager->Coins()};
}

} // namespace

TEST(LevelRun, TheFirstLevelIsWonAndPaysItsCoinsIntoTheSave) {
    GameFixture game;
    const RunRecord run = PlayFirstLevel(game);
    ASSERT_EQ(run.outcome, app::DemoPlayer::Outcome::Won);
    EXPECT_GT(run.paid, BigValue(0));
    EXPECT_EQ(run.paid, run.runCoins) << "nothing was earned after the finish";
    const PlayerData saved =
        *PlayerDataFromJson(game.Prefs().GetString(SaveLoadSystem::PLAYER_DATA_KEY)).record;
    EXPECT_EQ(saved.worldIndex, 0);
    EXPECT_EQ(saved.levelIndex, 1);
    EXPECT_EQ(saved.metaCoinsString, run.paid.ToStorageString());
    const auto completed =
        std::count_if(game.events.lines.begin(), game.events.lines.end(), [](const auto& line) {
            return line.find("levelCompleted") != std::string::npos &&
                   line.find(R"("level":1)") != std::string::npos;
        });
    EXPECT_EQ(completed, 1);
    EXPECT_LT(run.seconds, 120.0) << "the first level should take about a minute of drilling";
}

TEST(LevelRun, ASeededRunRepeatsExactly) {
    RunRecord runs[2];
    for (RunRecord& run : runs) {
        GameFixture game; // one game at a time: the battle's managers are reached through statics
        run = PlayFirstLevel(game);
    }
    EXPECT_EQ(runs[0].seconds, runs[1].seconds);
    EXPECT_EQ(runs[0].paid, runs[1].paid);
}
