/*
 * Checks how stored volume levels reach the mixer and what is left in the prefs afterwards. Tests
 * put values in the prefs, create the manager on a fresh engine and run a frame, then read the
 * mixer groups, the prefs and the log. Two tables cover plain levels and damaged ones; the
 * remaining tests cover scene reloads and setting a level at run time.
 */
#include "game/audio/AudioManager.h"

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/save/PrefsStore.h"
#include "tests/CaseName.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

using namespace game;

namespace {

// The mixer is set up before the component is added, so its groups exist by the time the manager
// applies levels to them. Values a test wants picked up at start must be in the prefs before this
// call.
AudioManager& MakeManager(engine::Engine& engine) {
    AudioManager::SetUpMixer(engine.Audio().Mixer());
    return engine.GetScene().CreateObject("AudioManager").AddComponent<AudioManager>();
}

// One level put under both keys, the mixer value it must lead to, and the level the prefs must
// hold after the start.
struct StoredCase {
    std::optional<float> stored; // none: nothing stored
    float decibels;
    float written;
};

class AudioManagerStart : public testing::TestWithParam<StoredCase> {};

TEST_P(AudioManagerStart, AppliesTheStoredLevelsInDecibelsAndWritesThemBack) {
    engine::Engine engine;
    // With no value the keys stay absent, so the HasKey check below can pass only if the manager
    // wrote them itself.
    if (GetParam().stored) {
        engine.Prefs().SetFloat("Music", *GetParam().stored);
        engine.Prefs().SetFloat("Sound", *GetParam().stored);
    }
    MakeManager(engine);
    // A frame of zero length lets the manager start without moving time on.
    engine.Frame(0.0f);
    for (const char* group : {"Music", "Sound"}) {
        EXPECT_NEAR(*engine.Audio().Mixer().GetFloat(group), GetParam().decibels, 0.001f) << group;
        ASSERT_TRUE(engine.Prefs().HasKey(group));
        EXPECT_FLOAT_EQ(engine.Prefs().GetFloat(group), GetParam().written) << group;
    }
}

// Decibels are 20 * log10(level): 0.5 gives -6.0206 and 0.1 gives -20. Zero has no finite
// logarithm, so it maps to the mixer's minimum, while 3 and NaN both end as level 1, which is 0
// dB.
INSTANTIATE_TEST_SUITE_P(Table, AudioManagerStart,
                         testing::Values(StoredCase{std::nullopt, 0.0f, 1.0f}, // first start: 0 dB, 1 stored
                                         StoredCase{0.5f, -6.0206f, 0.5f}, StoredCase{0.1f, -20.0f, 0.1f},
                                         StoredCase{0.0f, engine::AudioMixer::MIN_DECIBELS, 0.0f},
                                         // damaged values never boost or poison the mixer
                                         StoredCase{3.0f, 0.0f, 1.0f},
                                         StoredCase{std::numeric_limits<float>::quiet_NaN(), 0.0f, 1.0f}),
                         [](const auto& info) {
                             // GoogleTest needs unique case names made of letters, digits and
                             // underscores, so the level goes through a helper instead of being
                             // printed with its decimal point.
                             return info.param.stored ? "Stored" + casename::Number(*info.param.stored)
                                                      : std::string("NothingStored");
                         });

} // namespace

// A value that cannot stand as a volume, with the text expected under the ".damaged" key.
struct DamagedVolumeCase {
    const char* name;
    engine::PrefsValue stored;
    const char* text; // as it is kept aside
};

class AudioManagerDamagedVolume : public testing::TestWithParam<DamagedVolumeCase> {};

TEST_P(AudioManagerDamagedVolume, IsResetKeptAsideAndReportedOnce) {
    engine::Engine engine;
    engine.GetLog().SetStderrEnabled(false);
    // SetMany takes a PrefsValue, so one test body can store a string, a float or an int under the
    // same key.
    engine.Prefs().SetMany({{"Music", GetParam().stored}});
    // Capture begins before the manager exists, so a warning is counted whether it comes on
    // creation or in the first frame.
    engine::LogCapture log(engine.GetLog());
    MakeManager(engine);
    engine.Frame(0.0f);
    // The fallback of -1 differs from the expected 1, so a missing key fails here instead of
    // passing as a reset.
    EXPECT_EQ(engine.Prefs().GetFloat("Music", -1.0f), 1.0f);
    EXPECT_EQ(engine.Prefs().GetString("Music.damaged"), GetParam().text);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "\"Music\" is damaged"), 1);
}

// The kept text is compared exactly: infinity must read "inf", and -50.0f must read "-50" with no
// decimals.
INSTANTIATE_TEST_SUITE_P(
    Table, AudioManagerDamagedVolume,
    testing::Values(DamagedVolumeCase{"Text", std::string("loud"), "loud"},
                    DamagedVolumeCase{"Infinite", std::numeric_limits<float>::infinity(), "inf"},
                    DamagedVolumeCase{"Negative", -50.0f, "-50"}, DamagedVolumeCase{"Int", 3, "3"}),
    [](const auto& info) { return std::string(info.param.name); });

// The scene builder makes a manager on every load, so the second load brings a rival to the one
// that survived the first.
TEST(AudioManager, OneInstanceSurvivesSceneLoads) {
    engine::Engine engine;
    engine.GetScene().Register("S", [](engine::Engine& e) { MakeManager(e); });
    engine.GetScene().LoadScene("S");
    engine.Frame(0.1f);
    AudioManager* first = AudioManager::instance.Get();
    ASSERT_NE(first, nullptr);
    engine.GetScene().LoadScene("S");
    engine.Frame(0.1f);
    // A further frame leaves time for the duplicate to be gone before managers are counted.
    engine.Frame(0.1f);
    // The count alone would also accept a new manager that replaced the old one, so the pointer is
    // compared as well.
    EXPECT_EQ(AudioManager::instance.Get(), first);
    EXPECT_EQ(engine.GetScene().FindObjectsOfType<AudioManager>().size(), 1u);
}

TEST(AudioManager, SetVolumeStoresTheLevelAndNamesGroups) {
    engine::Engine engine;
    AudioManager& manager = MakeManager(engine);
    engine.Frame(0.0f);
    manager.SetVolume(0.25f, MixerGroup::Sound);
    // 20 * log10(0.25) is about -12.041.
    EXPECT_NEAR(*engine.Audio().Mixer().GetFloat("Sound"), -12.041f, 0.001f);
    EXPECT_FLOAT_EQ(engine.Prefs().GetFloat("Sound"), 0.25f);
    EXPECT_FLOAT_EQ(manager.GetSavedValue(MixerGroup::Sound), 0.25f);
    EXPECT_EQ(AudioManager::GetMixerGroupName(MixerGroup::Music), "Music");
    EXPECT_EQ(AudioManager::GetMixerGroupName(static_cast<MixerGroup>(7)), "");
}
