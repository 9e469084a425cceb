#include "app/DesktopHost.h"

#include "tests/render/RenderChild.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

TEST(FocusPause, FreezesTheGameWhileAwayAndGivesBackItsSpeed) {
    engine::Time time;
    app::FocusPause pause(time);
    time.SetTimeScale(4.0f); // the debug speed-up
    pause.FocusLost();
    EXPECT_EQ(time.TimeScale(), 0.0f);
    pause.FocusLost(); // a second loss must not save the paused scale
    pause.FocusGained();
    EXPECT_EQ(time.TimeScale(), 4.0f);
    pause.FocusGained();
    EXPECT_EQ(time.TimeScale(), 4.0f);
}

TEST(FocusPause, LeavesAScaleTheGameSetWhileAway) {
    engine::Time time;
    app::FocusPause pause(time);
    pause.FocusLost();
    time.SetTimeScale(1.0f); // something resumed the game meanwhile
    pause.FocusGained();
    EXPECT_EQ(time.TimeScale(), 1.0f);
    // A game already paused by a menu stays paused after the focus comes back.
    time.SetTimeScale(0.0f);
    pause.FocusLost();
    pause.FocusGained();
    EXPECT_EQ(time.TimeScale(), 0.0f);
}

TEST(DesktopHost, OpensTheWindowRunsTheGameAndClosesCleanly) {
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("ironbore-desktop-" + std::to_string(getpid()));
    EXPECT_EQ(rendertest::RunInChild("desktop " + data.string() + " 30"), 0);
    EXPECT_TRUE(std::filesystem::exists(data / "prefs.db")) << "the game never started in the window";
    std::filesystem::remove_all(data);
}
