/*
 * Checks the local publisher SDK, which writes level events as JSON lines to a sink, and the safe
 * wrapper that keeps its failures away from the caller. Readiness takes two steps: Initialize,
 * then an Update that calls the listener.
 */
#include "game/core/LocalPublisherSdk.h"

#include "tests/game/GameFixture.h"

#include <gtest/gtest.h>

using namespace game;

TEST(LocalPublisherSdk, IsReadyOnTheNextUpdateAndLogsLevelsAsJsonLines) {
    LinesSink events;
    LocalPublisherSdk sdk(events);
    int ready = 0;
    sdk.RegisterReadyListener([&ready] { ++ready; });
    // An update before Initialize must not report ready, and Initialize itself does not call the
    // listener either.
    sdk.Update();
    sdk.Initialize();
    EXPECT_EQ(ready, 0);
    sdk.Update();
    // A further update must not report ready a second time.
    sdk.Update();
    EXPECT_EQ(ready, 1);
    sdk.NotifyLevelStarted(6);
    sdk.NotifyLevelCompleted(6);
    sdk.NotifyLevelFailed(7);
    EXPECT_EQ(events.lines,
              (std::vector<std::string>{
                  R"({"event":"levelStarted","levelType":"regular","level":6,"customText":""})",
                  R"({"event":"levelCompleted","levelType":"regular","level":6,"customText":""})",
                  R"({"event":"levelFailed","levelType":"regular","level":7,"customText":""})"}));
}

TEST(SafePublisherSdk, AFailingEventLogIsLoggedAndTheCallReturns) {
    // A sink whose every write throws, as a full disk would.
    struct FullDisk : LineSink {
        void AppendLine(std::string_view) override { throw std::runtime_error("No space left on device"); }
    } disk;
    LocalPublisherSdk local(disk);
    engine::Log log;
    log.SetStderrEnabled(false);
    engine::LogCapture capture(log);
    SafePublisherSdk sdk(local, log);
    // The exception has to end inside the wrapper, which logs the method's name and the
    // exception's text; if it escaped, this test would fail here.
    sdk.NotifyLevelCompleted(3);
    EXPECT_TRUE(
        capture.Contains(engine::LogLevel::Error, "NotifyLevelCompleted failed: No space left on device"));
}
