// ./play as a player starts it without a display: the headless demo it plays instead of the
// window must not touch the player's own save, and --data-dir still chooses the save.
#include "tests/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>

namespace {

// Has no field for stdout, which Play sends to /dev/null.
struct PlayRun {
    int code = -1;
    std::string err;
};

/// ./play with the built binary, no display, and HOME and XDG_DATA_HOME inside `dir`.
PlayRun Play(const TempDir& dir, const std::string& arguments) {
    const std::string err = dir.File("stderr.txt");
    // HOME, XDG_DATA_HOME and TMPDIR all point into `dir` and IRONBORE_DATA_DIR is removed.
    // Whatever the script writes to the usual places thus lands where the tests can look, away
    // from the save of the person running them.
    const std::string command =
        "timeout -k 10 300 env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u "
        "IRONBORE_DATA_DIR HOME=" +
        dir.File("home") + " XDG_DATA_HOME=" + dir.File("xdg") + " TMPDIR=" + dir.File("tmp") +
        " IRONBORE_BINARY=" + std::string(IRONBORE_BINARY) + " " + std::string(IRONBORE_SOURCE_DIR) +
        "/play " + arguments + " >/dev/null 2>" + err;
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, TempDir::Read(err)};
}

} // namespace

TEST(PlayScript, AHeadlessPlayLeavesThePlayersSaveAloneAndRemovesItsThrowawaySave) {
    TempDir dir;
    // Play only names these folders, so they are made here. is_empty below would throw on one that
    // is missing.
    for (const char* folder : {"home", "xdg", "tmp"})
        std::filesystem::create_directory(dir.Path() / folder);
    const PlayRun run = Play(dir, "--seconds 2");
    EXPECT_EQ(run.code, 4) << "a run cut short by --seconds\n" << run.err;
    EXPECT_NE(run.err.find("plays the headless demo"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("throwaway save"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("demo: 1 s:"), std::string::npos) << "the demo ran\n" << run.err;
    // The default save would lie here, under XDG_DATA_HOME.
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "xdg" / "ironbore")) << "the default save was touched";
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path() / "home"));
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path() / "tmp")) << "the throwaway save is left behind";
}

// The folder `mine` is not made beforehand: finding prefs.db in it shows that the option reached
// the game. With a save chosen, the script must not speak of a throwaway one.
TEST(PlayScript, AHeadlessPlayWithADataDirectoryPlaysOnThatSave) {
    TempDir dir;
    for (const char* folder : {"home", "xdg", "tmp"})
        std::filesystem::create_directory(dir.Path() / folder);
    const PlayRun run = Play(dir, "--demo --seconds 2 --data-dir " + dir.File("mine"));
    EXPECT_EQ(run.code, 4) << run.err;
    EXPECT_EQ(run.err.find("throwaway"), std::string::npos) << run.err;
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "mine" / "prefs.db"));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "xdg" / "ironbore"));
}
