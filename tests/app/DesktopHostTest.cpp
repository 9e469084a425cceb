#include "app/DesktopHost.h"

#include <gtest/gtest.h>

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
