// The demo's spending between runs, end to end: the game binary plays and spends several
// times on one save, then a restart on that save finds exactly what the last spending left.
#include "tests/TempDir.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

constexpr int RUNS = 10; // about 10 s of CPU in the debug build

struct RunResult {
    int code = -1;
    std::string err;
};

RunResult RunGame(const TempDir& dir, const std::string& arguments) {
    const std::string err = dir.File("stderr.txt");
    const std::string command = "timeout -k 10 600 env -u DISPLAY -u WAYLAND_DISPLAY " +
                                std::string(IRONBORE_BINARY) + " " + arguments + " >/dev/null 2>" + err;
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, TempDir::Read(err)};
}

std::vector<std::string> Lines(const std::string& text, const std::string& start) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(start, 0) == 0) lines.push_back(line.substr(start.size()));
    return lines;
}

size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

} // namespace

TEST(MetaBot, SpendsAfterEveryRunAndARestartFindsExactlyWhatTheSpendingLeft) {
    TempDir dir;
    const std::string data = " --data-dir " + dir.File("data");
    const RunResult runs = RunGame(dir, "--demo --meta --runs " + std::to_string(RUNS) + data);
    ASSERT_EQ(runs.code, 0) << runs.err;
    // The first return to the menus belongs to the tutorial, whose last step starts the next
    // run; every later one is spent by the bot.
    const std::vector<std::string> spent = Lines(runs.err, "meta: after spending: ");
    ASSERT_EQ(spent.size(), static_cast<size_t>(RUNS - 1)) << runs.err;
    EXPECT_EQ(Count(runs.err, "tutorial: DrillMenu: "), 1u) << runs.err;
    EXPECT_EQ(Lines(runs.err, "meta: restored: ").front().rfind("wagons 1 (tiers 0)", 0), 0u) << runs.err;
    EXPECT_GT(Count(runs.err, "meta: bought "), 0u) << runs.err;
    EXPECT_GT(Count(runs.err, "meta: fitted "), 0u) << runs.err;
    // The tutorial's spin at least: the weapon cards are part of what must come back.
    EXPECT_EQ(spent.back().find("weapons none"), std::string::npos) << spent.back();
    EXPECT_NE(spent.back().find("Crossbow "), std::string::npos) << spent.back();

    // One frame is enough to restore the save; the run it begins does not end (exit 4).
    const RunResult restart = RunGame(dir, "--demo --meta --frames 5" + data);
    EXPECT_EQ(restart.code, 4) << restart.err;
    const std::vector<std::string> restored = Lines(restart.err, "meta: restored: ");
    ASSERT_EQ(restored.size(), 1u) << restart.err;
    EXPECT_EQ(restored.front(), spent.back());
}
