// The career bot end to end: a new player follows the whole tutorial, then plays and spends
// until the first world is behind them.
#include "content/GameContent.h"
#include "content/TutorialContent.h"
#include "game/core/PlayerData.h"
#include "game/core/SaveRecordJson.h"
#include "game/core/TutorialData.h"
#include "tests/TempDir.h"
#include "tests/app/GameProcess.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

// A careful player leaves the first world after 11 runs with the shipped content and the
// default seed (after 10, 14 and 9 with seeds 1 to 3); about 23 s of CPU in the debug build.
constexpr int RUNS = 15;

/// The stored text of a key, through the save tool; the trailing newline dropped.
std::string Stored(const TempDir& dir, const std::string& data, const char* key) {
    const RunResult get = RunGame(dir, std::string("prefs get ") + key + data);
    EXPECT_EQ(get.code, 0) << get.err;
    std::string text = get.out;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

} // namespace

TEST(Career, ANewPlayerFollowsEveryTutorialStageAndLeavesTheFirstWorld) {
    TempDir dir;
    const std::string data = " --data-dir " + dir.File("data");
    const RunResult career = RunGame(dir, "--demo --career --runs " + std::to_string(RUNS) + data);
    ASSERT_EQ(career.code, 0) << career.err;
    EXPECT_EQ(Lines(career.err, "career: run ").size(), static_cast<size_t>(RUNS)) << career.err;
    ASSERT_EQ(Lines(career.err, "career: reached ").size(), 1u) << career.err;

    // Every stage ran once, each step completed in its turn the way the step asks: the bot
    // names the steps it saw end after its own move, so a skipped stage names none.
    const content::TutorialConfig tutorial =
        content::ReadTutorial(std::string(content::DefaultContentDir()) + "/tutorial.json");
    const std::vector<std::string> stages = Lines(career.err, "tutorial: ");
    ASSERT_EQ(stages.size(), tutorial.sequences.size()) << career.err;
    for (const content::TutorialSequenceConfig& sequence : tutorial.sequences) {
        std::string steps;
        for (const content::TutorialStepConfig& step : sequence.steps)
            steps += (steps.empty() ? "" : ", ") + step.stepName;
        const std::string expected =
            std::string(content::TutorialStageName(sequence.stage)) + ": " + steps + " completed";
        EXPECT_EQ(std::count(stages.begin(), stages.end(), expected), 1) << expected << "\n" << career.err;
    }
    const std::optional<game::TutorialData> flags =
        game::TutorialDataFromJson(Stored(dir, data, "tutorial_data")).record;
    ASSERT_TRUE(flags);
    EXPECT_TRUE(flags->drillMenu);
    EXPECT_TRUE(flags->weaponsMenu);
    EXPECT_TRUE(flags->startBattle);
    EXPECT_TRUE(flags->drillBoost);

    // What the tutorial's steps left, beside the flags: a merged drill and a spin's copies.
    const std::optional<game::PlayerData> player =
        game::PlayerDataFromJson(Stored(dir, data, "player_data")).record;
    ASSERT_TRUE(player);
    EXPECT_GE(player->lastUnlockedDrill, 2);
    int copies = 0;
    for (const game::WeaponData& weapon : player->weaponsData)
        copies += weapon.count + weapon.level * 15;
    EXPECT_GT(copies, 0);
    EXPECT_GE(player->worldIndex, 1) << career.err;
}

TEST(Career, AResetTutorialOnAnExperiencedSaveDoesNotHoldThePlayer) {
    // Five wagons, a full grid of unequal drills, coins enough for anything: the drill
    // stage's purchase and merge cannot be done, so that stage gives way to the next.
    game::PlayerData player;
    player.wagons.assign(5, game::WagonData(2));
    player.worldIndex = 1;
    player.metaCoinsString = "100000";
    player.drillLevel = 3;
    player.lastUnlockedDrill = 12;
    for (int cell = 0; cell < 16; ++cell)
        player.inventoryCellsData.emplace_back(cell < 13 ? 1 + cell % 12 : 0);
    player.wagonCellsData.assign(5, game::MergeCellData(4));
    const nlohmann::json dump = {{"player_data", game::PlayerDataToJson(player)},
                                 {"tutorial_data", game::TutorialDataToJson(game::TutorialData{})}};
    TempDir dir;
    const std::string data = " --data-dir " + dir.File("data");
    TempDir::Write(dir.File("save.json"), dump.dump());
    const RunResult imported = RunGame(dir, "prefs import " + dir.File("save.json") + data);
    ASSERT_EQ(imported.code, 0) << imported.err;

    const RunResult career = RunGame(dir, "--demo --career --runs 1" + data);
    ASSERT_EQ(career.code, 0) << career.err;
    EXPECT_EQ(Lines(career.err, "career: run ").size(), 1u) << career.err;
    const std::optional<game::TutorialData> flags =
        game::TutorialDataFromJson(Stored(dir, data, "tutorial_data")).record;
    ASSERT_TRUE(flags);
    EXPECT_TRUE(flags->drillMenu && flags->weaponsMenu && flags->startBattle);
}
