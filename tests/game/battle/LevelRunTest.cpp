// Whole runs of the shipped first level, played headless the way the demo plays them.
#include "app/Demo.h"
#include "game/battle/BattleManager.h"
#include "game/battle/LevelManager.h"
#include "game/core/GameResourcesManager.h"
#include "game/core/SaveLoadSystem.h"
#include "game/core/SaveRecordJson.h"
#include "game/train/PlayerWagons.h"
#include "game/train/Wagon.h"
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
    int kills = 0;
    float lowestTrainHp = 0.0f; // the sum over the wagons, at its lowest during the run
    float fullTrainHp = 0.0f;
};

float TrainHp() {
    float hp = 0.0f;
    for (const Wagon* wagon : G::I->playerWagons->wagons)
        hp += wagon->Hp();
    return hp;
}

/// A level of the first world with a turret of each kind given on a wagon of its own.
RunRecord PlayLevel(GameFixture& game, std::vector<WeaponType> weapons, int levelIndex = 0) {
    PlayerData save;
    save.wagons.assign(weapons.size(), WagonData(0));
    save.levelIndex = levelIndex;
    game.Prefs().SetString(SaveLoadSystem::PLAYER_DATA_KEY, PlayerDataToJson(save));
    game.engine.GetRandom().Seed(11);
    game.StartGame();
    app::DemoPlayer player(game.engine, weapons);
    RunRecord run;
    for (int frame = 0; frame < MAX_FRAMES && player.AfterFrame(); ++frame) {
        game.Frame();
        if (player.RunStarted()) run.lowestTrainHp = std::min(run.lowestTrainHp, TrainHp());
        if (frame == 0) run.lowestTrainHp = run.fullTrainHp = TrainHp();
    }
    run.outcome = player.GetOutcome();
    run.seconds = player.RunSeconds();
    run.paid = player.CoinsPaid();
    run.runCoins = G::I->battleManager->Coins();
    run.kills = player.Kills();
    return run;
}

/// Reports of that kind for the level of that number (counted from 1).
long CountEvents(const GameFixture& game, const char* kind, int level = 1) {
    const std::string number = "\"level\":" + std::to_string(level);
    return std::count_if(game.events.lines.begin(), game.events.lines.end(), [&](const auto& line) {
        return line.find(kind) != std::string::npos && line.find(number) != std::string::npos;
    });
}

} // namespace

TEST(LevelRun, ALoneCrossbowFightsTheSecondLevelToAnEndReportedOnce) {
    GameFixture game;
    const RunRecord run = PlayLevel(game, {WeaponType::Crossbow}, 1);
    ASSERT_NE(run.outcome, app::DemoPlayer::Outcome::Running);
    EXPECT_GT(run.kills, 0);
    EXPECT_LT(run.lowestTrainHp, run.fullTrainHp) << "the zombies reached the train";
    EXPECT_EQ(CountEvents(game, "levelCompleted", 2) + CountEvents(game, "levelFailed", 2), 1);
    EXPECT_EQ(run.paid, run.runCoins) << "a lost run pays what it earned too";
}

TEST(LevelRun, WithTwoWeaponsTheFirstLevelIsWonAndPaysItsCoinsIntoTheSave) {
    GameFixture game;
    const RunRecord run = PlayLevel(game, {WeaponType::Crossbow, WeaponType::Flamer});
    ASSERT_EQ(run.outcome, app::DemoPlayer::Outcome::Won);
    EXPECT_GT(run.kills, 0);
    EXPECT_GT(run.paid, BigValue(0));
    EXPECT_EQ(run.paid, run.runCoins) << "nothing was earned after the finish";
    const PlayerData saved =
        *PlayerDataFromJson(game.Prefs().GetString(SaveLoadSystem::PLAYER_DATA_KEY)).record;
    EXPECT_EQ(saved.worldIndex, 0);
    EXPECT_EQ(saved.levelIndex, 1);
    EXPECT_EQ(saved.metaCoinsString, run.paid.ToStorageString());
    EXPECT_EQ(CountEvents(game, "levelCompleted"), 1);
    EXPECT_LT(run.seconds, 120.0) << "the first level should take about a minute of drilling";
}

TEST(LevelRun, ASeededRunRepeatsExactly) {
    RunRecord runs[2];
    for (RunRecord& run : runs) {
        GameFixture game; // one game at a time: the battle's managers are reached through statics
        run = PlayLevel(game, {WeaponType::Crossbow, WeaponType::Flamer});
    }
    EXPECT_EQ(runs[0].seconds, runs[1].seconds);
    EXPECT_EQ(runs[0].paid, runs[1].paid);
    EXPECT_EQ(runs[0].kills, runs[1].kills);
}
