// The balance simulator over the game's binary: two short careers, twice, give the same tables.
#include "tests/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <sys/wait.h>

namespace {

int Simulate(const TempDir& dir, const std::string& out) {
    const std::string command = std::string(IRONBORE_SOURCE_DIR) +
                                "/scripts/simulate --careers 2 --runs 3 --jobs 2 --no-charts --binary " +
                                IRONBORE_BINARY + " --out " + dir.File(out) + " >" + dir.File(out + ".log") +
                                " 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Simulate, TheSameSeedsGiveTheSameTablesByteForByte) {
    const TempDir dir;
    ASSERT_EQ(Simulate(dir, "a"), 0) << TempDir::Read(dir.File("a.log"));
    ASSERT_EQ(Simulate(dir, "b"), 0) << TempDir::Read(dir.File("b.log"));
    for (const char* table : {"runs.csv", "levels.csv", "worlds.csv", "careers.csv"}) {
        const std::string a = TempDir::Read(dir.File(std::string("a/") + table));
        EXPECT_FALSE(a.empty()) << table;
        EXPECT_EQ(a, TempDir::Read(dir.File(std::string("b/") + table))) << table;
    }
    // Two careers of each profile, three runs each: a header and twelve rows.
    const std::string runs = TempDir::Read(dir.File("a/runs.csv"));
    EXPECT_EQ(std::count(runs.begin(), runs.end(), '\n'), 13);
    EXPECT_NE(runs.find("careful,2,3,"), std::string::npos);
    EXPECT_NE(runs.find("casual,1,1,"), std::string::npos);
}

} // namespace
