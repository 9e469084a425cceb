// The built game binary, run as a player or a support script would.
#include "engine/save/SqlitePrefsStore.h"
#include "game/core/PlayerData.h"
#include "game/core/SaveRecordJson.h"
#include "tests/TempDir.h"

#include <array>
#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct RunResult {
    int code = -1;
    std::string out, err;
};

RunResult RunBinary(const TempDir& dir, const std::string& arguments) {
    const std::string out = dir.File("stdout.txt"), err = dir.File("stderr.txt");
    const std::string command = std::string(IRONBORE_BINARY) + " " + arguments + " >" + out + " 2>" + err;
    const int status = std::system(command.c_str());
    RunResult result;
    result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = TempDir::Read(out);
    result.err = TempDir::Read(err);
    return result;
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

TEST(IronboreBinary, ADamagedStoreIsKeptAsideAndRestoredFromTheBackupOfTheLastExit) {
    TempDir dir;
    const std::string data = " --data-dir " + dir.File("data");
    ASSERT_EQ(RunBinary(dir, "--headless --frames 240" + data).code, 0);
    ASSERT_TRUE(std::filesystem::exists(dir.File("data/prefs.db.bak")));
    // Random bytes over the second page: a damaged page that every read of the record meets.
    std::string bytes = TempDir::Read(dir.File("data/prefs.db"));
    ASSERT_GT(bytes.size(), 8192u);
    for (size_t i = 4096; i < 8192; ++i)
        bytes[i] = static_cast<char>((i * 2654435761u) >> 13);
    TempDir::Write(dir.File("data/prefs.db"), bytes);

    const RunResult run = RunBinary(dir, "--headless --frames 240" + data);
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.err.find("[warning] save: "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("kept as"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("restored"), std::string::npos) << run.err;
    EXPECT_TRUE(TempDir::Read(dir.File("data/prefs.db.damaged-1")) == bytes);
    const RunResult get = RunBinary(dir, "prefs get tutorial_data" + data);
    EXPECT_NE(get.out.find("\"firstSessionCompleted\":true"), std::string::npos) << get.out << get.err;
}

namespace {
// Starts the binary without waiting; its stderr goes to `errFile`.
pid_t Spawn(const std::vector<std::string>& arguments, const std::string& errFile) {
    const pid_t pid = fork();
    if (pid == 0) {
        const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int null = open("/dev/null", O_WRONLY);
        dup2(err, 2);
        dup2(null, 1);
        std::vector<char*> argv{const_cast<char*>(IRONBORE_BINARY)};
        for (const std::string& a : arguments)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(IRONBORE_BINARY, argv.data());
        _exit(127);
    }
    return pid;
}

int ExitCode(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
} // namespace

TEST(IronboreBinary, OfTwoGamesStartedTogetherExactlyOneRunsEveryTime) {
    constexpr int PAIRS = 20;
    constexpr int AT_ONCE = 5; // pairs started side by side, each on its own data directory
    TempDir dir;
    for (int first = 0; first < PAIRS; first += AT_ONCE) {
        std::vector<std::array<pid_t, 2>> pairs;
        for (int p = first; p < first + AT_ONCE; ++p) {
            const std::string data = dir.File("data" + std::to_string(p));
            // Long enough that the game which got the directory still holds it when the other asks.
            const std::vector<std::string> arguments{"--headless", "--frames", "40000", "--data-dir", data};
            pairs.push_back({Spawn(arguments, data + ".a.err"), Spawn(arguments, data + ".b.err")});
        }
        for (size_t i = 0; i < pairs.size(); ++i) {
            const std::string data = dir.File("data" + std::to_string(first + static_cast<int>(i)));
            const int a = ExitCode(pairs[i][0]), b = ExitCode(pairs[i][1]);
            const std::string refused = TempDir::Read(a == 0 ? data + ".b.err" : data + ".a.err");
            EXPECT_TRUE((a == 0 && b == 1) || (a == 1 && b == 0))
                << "pair " << first + static_cast<int>(i) << ": exit codes " << a << " and " << b << "\n"
                << TempDir::Read(data + ".a.err") << TempDir::Read(data + ".b.err");
            EXPECT_NE(refused.find("another game is running"), std::string::npos) << refused;
        }
    }
}
