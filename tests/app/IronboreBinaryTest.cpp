// The built game binary, run as a player or a support script would.
#include "engine/save/SqlitePrefsStore.h"
#include "game/core/PlayerData.h"
#include "game/core/SaveRecordJson.h"
#include "tests/TempDir.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <sstream>
#include <vector>
#include <sys/wait.h>

namespace {

struct RunResult {
    int code = -1;
    std::string out, err;
};

// What a player on a text console or over ssh has: no display of any kind. The time limit
// only turns a game that would play on unseen for ever into a failure instead of a hang.
const std::string NO_DISPLAY = "timeout -k 10 120 env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ";

RunResult RunCommand(const TempDir& dir, const std::string& commandLine) {
    const std::string out = dir.File("stdout.txt"), err = dir.File("stderr.txt");
    const std::string command = commandLine + " >" + out + " 2>" + err;
    const int status = std::system(command.c_str());
    RunResult result;
    result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = TempDir::Read(out);
    result.err = TempDir::Read(err);
    return result;
}

RunResult RunBinary(const TempDir& dir, const std::string& arguments, const std::string& prefix = "") {
    return RunCommand(dir, prefix + IRONBORE_BINARY + " " + arguments);
}

std::vector<std::string> LinesStartingWith(const std::string& text, const std::string& start) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(start, 0) == 0) lines.push_back(line);
    return lines;
}

} // namespace

TEST(IronboreBinary, HeadlessFirstStartLeavesTheFreshPlayerRecord) {
    TempDir dir;
    const std::string data = " --data-dir " + dir.File("data");
    const RunResult run = RunBinary(dir, "--headless --frames 240" + data);
    ASSERT_EQ(run.code, 0) << run.err;
    const RunResult get = RunBinary(dir, "prefs get player_data" + data);
    ASSERT_EQ(get.code, 0) << get.err;
    EXPECT_EQ(get.out, game::PlayerDataToJson(game::PlayerData()) + "\n");
    // Restoring writes no tutorial record; the battle menu's first start does, as it goes
    // straight into a run.
    const RunResult tutorial = RunBinary(dir, "prefs get tutorial_data" + data);
    ASSERT_EQ(tutorial.code, 0) << tutorial.err;
    EXPECT_NE(tutorial.out.find("\"firstSessionCompleted\":true"), std::string::npos) << tutorial.out;
}

TEST(IronboreBinary, DamagedPlayerRecordStartsNormallyAndIsKeptAside) {
    TempDir dir;
    const std::string data = " --data-dir " + dir.File("data");
    TempDir::Write(dir.File("damaged.json"), R"({"player_data": "{\"wagons\":[{\"tier\":"})");
    ASSERT_EQ(RunBinary(dir, "prefs import " + dir.File("damaged.json") + data).code, 0);
    const RunResult run = RunBinary(dir, "--headless --frames 240" + data);
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.err.find("[warning] save: \"player_data\" cannot be read"), std::string::npos) << run.err;
    EXPECT_EQ(RunBinary(dir, "prefs get player_data.damaged" + data).out, "{\"wagons\":[{\"tier\":\n");
    EXPECT_EQ(RunBinary(dir, "prefs get player_data" + data).out,
              game::PlayerDataToJson(game::PlayerData()) + "\n");
}

TEST(IronboreBinary, ASecondGameOnTheSameStoreIsRefused) {
    TempDir dir;
    std::filesystem::create_directory(dir.Path() / "data");
    engine::SqlitePrefsStore running(dir.File("data/prefs.db"));
    const RunResult run = RunBinary(dir, "--headless --frames 10 --data-dir " + dir.File("data"));
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("in use by another running game"), std::string::npos) << run.err;
    EXPECT_EQ(RunBinary(dir, "prefs dump --data-dir " + dir.File("data")).code, 1);
}

TEST(IronboreBinary, BadContentStopsTheStartWithExitThreeAndNamesTheProblem) {
    TempDir dir;
    const std::filesystem::path content = dir.Path() / "content";
    std::filesystem::copy(std::string(IRONBORE_SOURCE_DIR) + "/content", content);
    TempDir::Write(content / "worlds.json",
                   R"({"worlds": [{"levelBlocksConfig": {"blockChances": [{"blockType": "Granite"}]}}]})");
    const RunResult run = RunBinary(dir, "--headless --frames 10 --content-dir " + content.string() +
                                             " --data-dir " + dir.File("data"));
    EXPECT_EQ(run.code, 3);
    EXPECT_NE(run.err.find((content / "worlds.json").string() +
                           ": $.worlds[0].levelBlocksConfig.blockChances[0].blockType: unknown block type"),
              std::string::npos)
        << run.err;
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "data")) << "the save store was touched";
}

TEST(IronboreBinary, AWindowedStartWithoutADisplayStopsAndSaysWhatToDoInstead) {
    // No driver chosen (SDL falls back to one that draws nowhere), and X asked for by name.
    for (const char* driver : {"", "SDL_VIDEODRIVER=x11 "}) {
        SCOPED_TRACE(driver);
        TempDir dir;
        const RunResult run = RunBinary(dir, "--data-dir " + dir.File("data"), NO_DISPLAY + driver);
        EXPECT_EQ(run.code, 1) << run.err;
        const std::vector<std::string> lines = LinesStartingWith(run.err, "ironbore:");
        ASSERT_EQ(lines.size(), 1u) << run.err;
        for (const char* option : {"--headless", "--demo", "--screenshot"})
            EXPECT_NE(lines[0].find(option), std::string::npos) << lines[0];
        EXPECT_EQ(run.err.find("AddressSanitizer"), std::string::npos) << run.err;
    }
}

TEST(IronboreBinary, PlayWithoutADisplaySaysItPlaysTheHeadlessDemoFirst) {
    TempDir dir;
    const RunResult run =
        RunCommand(dir, NO_DISPLAY + "IRONBORE_BINARY=" + IRONBORE_BINARY + " " + IRONBORE_SOURCE_DIR +
                            "/play --seconds 1 --data-dir " + dir.File("data"));
    // One second does not finish the run; the demo's lines show it played.
    EXPECT_NE(run.err.find("\ndemo: "), std::string::npos) << run.err;
    const std::string first = run.err.substr(0, run.err.find('\n'));
    EXPECT_NE(first.find("no display"), std::string::npos) << run.err;
    EXPECT_NE(first.find("headless demo"), std::string::npos) << run.err;
}

class IronboreBadCommandLine : public ::testing::TestWithParam<const char*> {};

TEST_P(IronboreBadCommandLine, PrintsUsageAndExitsWithTwo) {
    TempDir dir;
    const RunResult run = RunBinary(dir, std::string(GetParam()) + " --data-dir " + dir.File("data"));
    EXPECT_EQ(run.code, 2) << run.err;
    EXPECT_NE(run.err.find("Usage: ironbore"), std::string::npos) << run.err;
}

INSTANTIATE_TEST_SUITE_P(Arguments, IronboreBadCommandLine,
                         ::testing::Values("frobnicate", "prefs", "prefs get", "prefs wipe",
                                           "--headless --frames -1", "--headless --frames 1 --seconds 1",
                                           "--frames 10", "--headless --step 0", "--headless --step 1",
                                           "prefs dump --headless", "--headless --seed banana"));
