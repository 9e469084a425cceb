// Whole runs of the shipped first level, played headless the way the demo plays them.
#include "app/Demo.h"
#include "game/battle/BattleManager.h"
#include "game/battle/LevelManager.h"
#include "game/core/GameResourcesManager.h"
#include "game/core/SaveLoadSystem.h"
#include "game/core/SaveRecordJson.h"
#include "game/progression/LevelExpManager.h"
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
    std::vector<std::string> cards;
    int runLevel = 0;
    size_t turrets = 0; // the most mounted at once
};

float TrainHp() {
    float hp = 0.0f;
    for (const Wagon* wagon : G::I->playerWagons->wagons)
        hp += wagon->Hp();
    return hp;
}

/// A level of the first world from a fresh save, the demo choosing its cards by policy.
RunRecord PlayLevel(GameFixture& game, app::CardPolicy policy, int levelIndex = 0) {
    PlayerData save;
    save.levelIndex = levelIndex;
    game.Prefs().SetString(SaveLoadSystem::PLAYER_DATA_KEY, PlayerDataToJson(save));
    game.engine.GetRandom().Seed(11);
    game.StartGame();
    app::DemoPlayer player(game.engine, policy, &ShippedContent().weapons);
    RunRecord run;
    for (int frame = 0; frame < MAX_FRAMES && player.AfterFrame(); ++frame) {
        game.Frame();
        if (player.RunStarted()) run.lowestTrainHp = std::min(run.lowestTrainHp, TrainHp());
        run.turrets = std::max(run.turrets, G::I->playerWagons->GetCurrentTurrets().size());
        if (frame == 0) run.lowestTrainHp = run.fullTrainHp = TrainHp();
    }
    run.outcome = player.GetOutcome();
    run.seconds = player.RunSeconds();
    run.paid = player.CoinsPaid();
    run.runCoins = G::I->battleManager->Coins();
    run.kills = player.Kills();
    run.cards = player.CardsTaken();
    run.runLevel = LevelExpManager::Instance ? LevelExpManager::Instance->CurrentLevel().CurrentLevel : 0;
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

struct PolicyLevel {
    const char* name;
    app::CardPolicy policy;
    int levelIndex;
};

void PrintTo(const PolicyLevel& c, std::ostream* os) {
    *os << c.name;
}

class LevelRunByPolicy : public testing::TestWithParam<PolicyLevel> {};

TEST_P(LevelRunByPolicy, GainsRunLevelsTakesCardsAndEndsReportedOnce) {
    const PolicyLevel& c = GetParam();
    GameFixture game;
    const RunRecord run = PlayLevel(game, c.policy, c.levelIndex);
    ASSERT_NE(run.outcome, app::DemoPlayer::Outcome::Running);
    EXPECT_GT(run.kills, 0);
    // The first offer at 1.2 s, then one per run level the gems bring.
    EXPECT_GE(run.runLevel, 2);
    // One card per level gained, but for offers that came as the run ended or that had no card
    // (every wagon lost).
    EXPECT_GE(run.cards.size(), 1u);
    EXPECT_LE(static_cast<int>(run.cards.size()), run.runLevel - 1);
    EXPECT_GE(run.turrets, 1u) << "the first card mounts a turret";
    const int level = c.levelIndex + 1;
    EXPECT_EQ(CountEvents(game, "levelCompleted", level) + CountEvents(game, "levelFailed", level), 1);
    EXPECT_EQ(run.paid, run.runCoins) << "the run pays what it earned, won or lost";
}

INSTANTIATE_TEST_SUITE_P(LevelRun, LevelRunByPolicy,
                         testing::Values(PolicyLevel{"FirstLevel1", app::CardPolicy::First, 0},
                                         PolicyLevel{"FirstLevel2", app::CardPolicy::First, 1},
                                         PolicyLevel{"FirstLevel3", app::CardPolicy::First, 2},
                                         PolicyLevel{"RandomLevel1", app::CardPolicy::Random, 0},
                                         PolicyLevel{"RandomLevel2", app::CardPolicy::Random, 1},
                                         PolicyLevel{"RandomLevel3", app::CardPolicy::Random, 2},
                                         PolicyLevel{"GreedyLevel1", app::CardPolicy::Greedy, 0},
                                         PolicyLevel{"GreedyLevel2", app::CardPolicy::Greedy, 1},
                                         PolicyLevel{"GreedyLevel3", app::CardPolicy::Greedy, 2}),
                         [](const testing::TestParamInfo<PolicyLevel>& info) { return std::string(info.param.name); });

TEST(LevelRun, WithGreedyCardsANewPlayerWinsTheFirstLevelAndItsCoinsGoIntoTheSave) {
    GameFixture game;
    const RunRecord run = PlayLevel(game, app::CardPolicy::Greedy);
    ASSERT_EQ(run.outcome, app::DemoPlayer::Outcome::Won);
    EXPECT_GT(run.kills, 0);
    EXPECT_GE(run.runLevel, 3) << "the gems of the kills raise the run level";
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
        run = PlayLevel(game, app::CardPolicy::Random);
    }
    EXPECT_EQ(runs[0].seconds, runs[1].seconds);
    EXPECT_EQ(runs[0].paid, runs[1].paid);
    EXPECT_EQ(runs[0].kills, runs[1].kills);
    EXPECT_EQ(runs[0].cards, runs[1].cards);
}
