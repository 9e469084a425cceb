// The golden replays: short sessions recorded once and kept in tests/replays, whose every
// state check must still match. A change that alters the simulation on purpose re-records
// them with scripts/record-replays (which runs this file with IRONBORE_RECORD_REPLAYS=1).
#include "tests/app/ReplayScenarios.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// The path starts at the source tree fixed at build time, not at the working directory, so
// recording overwrites the files kept with the sources. The scenario's name is the file's stem:
// "loss" gives loss.replay.
std::filesystem::path GoldenFile(const std::string& name) {
    return std::filesystem::path(IRONBORE_SOURCE_DIR) / "tests" / "replays" / (name + app::REPLAY_EXTENSION);
}

class GoldenReplays : public ::testing::TestWithParam<replaytest::Scenario> {};

} // namespace

TEST_P(GoldenReplays, StillMatchCheckForCheck) {
    const replaytest::Scenario& scenario = GetParam();
    const std::filesystem::path golden = GoldenFile(scenario.name);
    // Being set is enough, whatever the value, even 0. After recording, the test goes on to play
    // the new file back like any other golden.
    if (std::getenv("IRONBORE_RECORD_REPLAYS")) {
        TempDir dir;
        // Recorded in a temporary folder first, so a recording that throws leaves the old golden
        // in place.
        const std::filesystem::path recorded = replaytest::Record(scenario, dir);
        std::filesystem::create_directories(golden.parent_path());
        std::filesystem::copy_file(recorded, golden, std::filesystem::copy_options::overwrite_existing);
        std::string error;
        const auto replay = app::ReadReplayFile(golden, error);
        ASSERT_TRUE(replay) << error;
        std::printf("recorded %s: %zu frames, %zu checks, %zu bytes\n", golden.string().c_str(),
                    replay->frames.size(), replay->checks.size(),
                    static_cast<size_t>(std::filesystem::file_size(golden)));
    }
    std::string error;
    const std::optional<app::Replay> replay = app::ReadReplayFile(golden, error);
    ASSERT_TRUE(replay) << golden.string() << ": " << error << "; record it with scripts/record-replays";
    ASSERT_TRUE(replay->finished);
    const replaytest::Playback played = replaytest::Play(*replay);
    // Only adds a hint to the failure message; a mismatch here does not fail the test by itself.
    const std::string mismatch = app::Mismatch(replay->header, content::DefaultContentDir());
    EXPECT_EQ(played.divergence, "")
        << "the golden replay " << golden.filename().string() << " diverges at " << played.divergence
        << (mismatch.find("content") != std::string::npos ? " (the content changed since it was recorded)"
                                                          : "")
        << ".\nIf the simulation changed on purpose, re-record the goldens with scripts/record-replays "
           "and commit tests/replays.";
    // An empty divergence could also come from a playback that compared too little, so the count
    // must match too.
    EXPECT_EQ(played.checked, replay->checks.size());
}

INSTANTIATE_TEST_SUITE_P(Sessions, GoldenReplays, ::testing::ValuesIn(replaytest::GoldenScenarios()),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             // GoogleTest allows only letters, digits and underscores in these
                             // names: first-level-win becomes first_level_win.
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });
