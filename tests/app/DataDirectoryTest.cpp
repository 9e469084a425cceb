/*
 * Checks how the data directory is chosen and how it is created. The choice runs as a table of
 * cases, each with its own made-up environment, so the real one plays no part; creation works on
 * real paths in a temporary directory.
 */
#include "app/DataDirectory.h"

#include "tests/TempDir.h"

#include <gtest/gtest.h>
#include <map>

using namespace app;

struct DirCase {
    const char* name;
    const char* commandLine;
    std::map<std::string, std::string> env;
    const char* expected; // nullptr: no directory can be found
};

class DataDirectoryChoice : public ::testing::TestWithParam<DirCase> {};

TEST_P(DataDirectoryChoice, FollowsCommandLineThenOwnVariableThenXdg) {
    const DirCase& c = GetParam();
    // Stands in for getenv: a variable missing from the map gives null, while one set to nothing
    // gives an empty string, so the cases can tell the two apart.
    const auto env = [&c](const char* name) -> const char* {
        const auto it = c.env.find(name);
        return it == c.env.end() ? nullptr : it->second.c_str();
    };
    std::string error;
    const auto dir = ResolveDataDirectory(c.commandLine, env, error);
    if (!c.expected) {
        EXPECT_FALSE(dir);
        // The error has to name the option with which the player can set the directory.
        EXPECT_NE(error.find("--data-dir"), std::string::npos) << error;
        return;
    }
    ASSERT_TRUE(dir) << error;
    EXPECT_EQ(dir->string(), c.expected);
}

// Each case drops or spoils the source that won before it. An empty own variable counts as unset,
// so /xdg/ironbore wins; a relative XDG path is passed over for the one under HOME.
INSTANTIATE_TEST_SUITE_P(
    Choices, DataDirectoryChoice,
    ::testing::Values(
        DirCase{
            "CommandLine", "/saves", {{"IRONBORE_DATA_DIR", "/own"}, {"XDG_DATA_HOME", "/xdg"}}, "/saves"},
        DirCase{"OwnVariable", "", {{"IRONBORE_DATA_DIR", "/own"}, {"XDG_DATA_HOME", "/xdg"}}, "/own"},
        DirCase{"XdgDataHome",
                "",
                {{"IRONBORE_DATA_DIR", ""}, {"XDG_DATA_HOME", "/xdg"}, {"HOME", "/h"}},
                "/xdg/ironbore"},
        DirCase{"RelativeXdgIsIgnored",
                "",
                {{"XDG_DATA_HOME", "xdg"}, {"HOME", "/h"}},
                "/h/.local/share/ironbore"},
        DirCase{"Home", "", {{"HOME", "/h"}}, "/h/.local/share/ironbore"},
        DirCase{"Nothing", "", {}, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DataDirectory, IsCreatedWhenMissingAndMustBeADirectory) {
    TempDir temp;
    std::string error;
    // Neither a nor b exists yet, so the missing parent must be created too.
    EXPECT_TRUE(CreateDataDirectory(temp.Path() / "a" / "b", error)) << error;
    EXPECT_TRUE(std::filesystem::is_directory(temp.Path() / "a" / "b"));
    TempDir::Write(temp.Path() / "file", "x");
    EXPECT_FALSE(CreateDataDirectory(temp.Path() / "file", error));
    EXPECT_NE(error.find(temp.File("file")), std::string::npos) << error;
}
