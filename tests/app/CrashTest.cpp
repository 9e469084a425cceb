// The real game killed at random moments around the end of a run, again and again on one
// save: after every kill, each level and coin balance the game reported must be in the store.
// IRONBORE_CRASH_TRIALS sets the number of runs (scripts/crash-test N), IRONBORE_CRASH_SEED
// the seed of the kill moments, IRONBORE_CRASH_BINARY another build of the game to try.
#include "engine/save/SqlitePrefsStore.h"
#include "game/core/BigValue.h"
#include "game/core/SaveRecordJson.h"
#include "tests/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <random>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

int EnvInt(const char* name, int fallback) {
    const char* value = std::getenv(name);
    return value && *value ? std::atoi(value) : fallback;
}

pid_t StartDemo(const std::string& data, const std::string& errFile, int seed) {
    const char* other = std::getenv("IRONBORE_CRASH_BINARY");
    const std::string binary = other && *other ? other : IRONBORE_BINARY;
    const pid_t pid = fork();
    if (pid == 0) {
        const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int null = open("/dev/null", O_WRONLY);
        dup2(err, 2);
        dup2(null, 1);
        const std::string seedText = std::to_string(seed);
        execl(binary.c_str(), binary.c_str(), "--demo", "--data-dir", data.c_str(), "--seed",
              seedText.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

size_t CountLines(const std::string& text, const std::string& fragment) {
    size_t count = 0;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.find(fragment) != std::string::npos) ++count;
    return count;
}

/// The highest level number reported completed in the event log, 0 for none.
int64_t LastReportedWin(const std::string& events) {
    int64_t last = 0;
    std::istringstream in(events);
    for (std::string line; std::getline(in, line);) {
        if (line.find("\"levelCompleted\"") == std::string::npos) continue;
        const size_t at = line.find("\"level\":");
        if (at != std::string::npos) last = std::max<int64_t>(last, std::atoll(line.c_str() + at + 8));
    }
    return last;
}

/// The balance a finished demo printed ("... coins paid (balance 310) ..."), if it got there.
std::optional<game::BigValue> ReportedBalance(const std::string& err) {
    const std::string mark = "(balance ";
    const size_t at = err.find(mark);
    if (at == std::string::npos) return std::nullopt;
    const size_t end = err.find(')', at);
    if (end == std::string::npos) return std::nullopt;
    return game::BigValue::Parse(err.substr(at + mark.size(), end - at - mark.size()));
}

struct Stored {
    game::PlayerData player;
    game::BigValue coins;
    int64_t totalLevel = 0;
};

Stored ReadStore(const std::string& file) {
    engine::SqlitePrefsStore store(file);
    Stored stored;
    if (auto read = game::PlayerDataFromJson(store.GetString("player_data")).record) stored.player = *read;
    stored.coins = game::BigValue::Parse(stored.player.metaCoinsString).value_or(game::BigValue());
    stored.totalLevel = stored.player.levelIndex + stored.player.worldIndex * 5 + 1;
    return stored;
}

} // namespace

TEST(CrashTest, NoReportedLevelOrCoinIsLostWhenTheGameIsKilledAroundARunsEnd) {
    const int trials = EnvInt("IRONBORE_CRASH_TRIALS", 30);
    std::mt19937 random(static_cast<uint32_t>(EnvInt("IRONBORE_CRASH_SEED", 1)));
    TempDir dir;
    const std::string data = dir.File("data");
    const std::string events = data + "/events.jsonl";
    const std::string err = dir.File("stderr.txt");
    std::filesystem::create_directories(data);
    {
        // A player the tutorial has nothing to show: its stages spend coins on purpose, which
        // would read here as coins lost. The first start still goes straight into a run.
        engine::SqlitePrefsStore store(data + "/prefs.db");
        game::TutorialData stagesDone;
        stagesDone.drillMenu = stagesDone.weaponsMenu = stagesDone.startBattle = stagesDone.drillBoost = true;
        store.SetString("tutorial_data", game::TutorialDataToJson(stagesDone));
    }

    double runSeconds = 0.0; // wall time of the last run that was not cut short
    game::BigValue reportedBalance;
    int killed = 0, afterReport = 0, finished = 0;
    for (int trial = 0; trial < trials; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        const Stored before =
            std::filesystem::exists(data + "/prefs.db") ? ReadStore(data + "/prefs.db") : Stored{};
        const size_t endsBefore = CountLines(TempDir::Read(events), "\"levelCompleted\"") +
                                  CountLines(TempDir::Read(events), "\"levelFailed\"");
        // The first run goes uncut, to learn how long a run takes. Then half the kills come
        // right after the game reports the run's end (what it reported must be stored by
        // then), the others anywhere in the last part of a run, where it ends.
        const bool measure = runSeconds == 0.0;
        const bool onReport = random() % 2 == 0;
        const double killAt = runSeconds * std::uniform_real_distribution<double>(0.7, 1.05)(random);
        const auto extra = std::chrono::microseconds(std::uniform_int_distribution<int>(0, 20000)(random));

        const Clock::time_point start = Clock::now();
        const pid_t game = StartDemo(data, err, trial);
        bool sawEnd = false, exited = false;
        int status = 0;
        std::optional<Clock::time_point> killTime;
        if (!measure && !onReport)
            killTime =
                start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(killAt));
        while (!exited) {
            if (waitpid(game, &status, WNOHANG) == game) {
                exited = true;
                break;
            }
            const std::string log = TempDir::Read(events);
            if (!sawEnd &&
                CountLines(log, "\"levelCompleted\"") + CountLines(log, "\"levelFailed\"") > endsBefore) {
                sawEnd = true;
                if (!measure && onReport) killTime = Clock::now() + extra;
            }
            if (killTime && Clock::now() >= *killTime) {
                kill(game, SIGKILL);
                waitpid(game, &status, 0);
                exited = true;
                ++killed;
                if (sawEnd) ++afterReport;
                break;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
        const std::string output = TempDir::Read(err);
        if (WIFEXITED(status)) {
            ASSERT_EQ(WEXITSTATUS(status), 0) << output;
            ++finished;
            runSeconds = std::chrono::duration<double>(Clock::now() - start).count();
            if (auto balance = ReportedBalance(output)) reportedBalance = *balance;
        }

        const Stored after = ReadStore(data + "/prefs.db");
        const int64_t win = LastReportedWin(TempDir::Read(events));
        const bool lastLevel = after.player.worldIndex == 2 && after.player.levelIndex == 4;
        EXPECT_TRUE(after.totalLevel > win || (lastLevel && after.totalLevel == win))
            << "level " << win << " was reported won, the save is at level " << after.totalLevel;
        EXPECT_GE(after.coins, reportedBalance) << "a reported balance is missing";
        EXPECT_GE(after.coins, before.coins) << "coins were lost";
        const std::string log = TempDir::Read(events);
        if (CountLines(log, "\"levelCompleted\"") + CountLines(log, "\"levelFailed\"") > endsBefore) {
            EXPECT_GT(after.coins, before.coins) << "the run's end was reported but its coins are not stored";
        }
        EXPECT_EQ(output.find("damaged"), std::string::npos) << output;
    }
    std::printf("crash test: %d runs, %d killed (%d right after the end was reported), %d ran to the end\n",
                trials, killed, afterReport, finished);
}
