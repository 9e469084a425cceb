/*
 * Checks the static play and stop calls of the sound manager against a null audio backend that
 * keeps a log of plays. Each test first calls Build, which puts a manager and a shared audio
 * source on one object and runs a frame of zero length, because the manager answers only once it
 * has started. Sounds are then requested by type, and the outcome is read from the backend's log,
 * the shared source or captured log lines. Game time moves only when a test steps the engine, so
 * the throttle can be tested at exact moments.
 */
#include "game/audio/SoundManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "game/audio/SoundButtonClick.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace game;

namespace {

constexpr float STEP = 0.125f; // exact in binary, so game time lands on the throttle borders exactly

// An empty clip name gives a sound with a null clip. The clip lasts 10 s, so a long sound is still
// playing when a test looks at the source.
Sound MakeSound(SoundType type, const std::string& clip, float delay = 0.0f, bool isLong = false) {
    Sound sound;
    sound.type = type;
    sound.clip = clip.empty() ? nullptr : engine::AudioClip::Silence(clip, 10.0f);
    sound.delay = delay;
    sound.volume = 0.5f;
    sound.isLong = isLong;
    return sound;
}

class SoundManagerTest : public testing::Test {
  protected:
    // The sound list and the source must be set before the frame runs, since the registry is built
    // from them in that frame.
    void Build(std::vector<Sound> sounds) {
        engine::GameObject& object = engine.GetScene().CreateObject("Sounds");
        shared = &object.AddComponent<engine::AudioSource>();
        SoundManager& manager = object.AddComponent<SoundManager>();
        manager.sounds = std::move(sounds);
        manager.sceneAudioSource = shared;
        engine.Frame(0.0f); // starts the manager: the registry is built
    }
    // Stops at the first multiple of STEP that is not below the target: 1.25 is reached after
    // exactly 10 steps. A target already passed runs no frame.
    void AdvanceTo(float seconds) {
        while (engine.GetTime().TimeSinceStart() < seconds)
            engine.Frame(STEP);
    }
    engine::NullAudioBackend& Backend() { return *engine.Audio().NullBackend(); }
    // The clip is read only while the source plays, so a stopped source that still holds a clip
    // reports "(silent)".
    std::string SharedClip() const { return shared->IsPlaying() ? shared->Clip()->Name() : "(silent)"; }

    engine::Engine engine;
    // Not owned: the component belongs to the scene object that Build creates.
    engine::AudioSource* shared = nullptr;
};

} // namespace

TEST_F(SoundManagerTest, ThrottleRefusesWithinTheDelayUnlessForced) {
    Build({MakeSound(SoundType::Hit, "hit", 0.5f)});
    SoundManager::PlaySound(SoundType::Hit);
    EXPECT_EQ(Backend().PlayCount("hit"), 0); // game time has not passed the delay yet

    AdvanceTo(1.0f);
    SoundManager::PlaySound(SoundType::Hit);
    EXPECT_EQ(Backend().PlayCount("hit"), 1);

    // Only 0.25 s have passed since the play at 1.0, less than the 0.5 s delay, so the plain call
    // is refused and the forced one gets through.
    AdvanceTo(1.25f);
    SoundManager::PlaySound(SoundType::Hit);
    EXPECT_EQ(Backend().PlayCount("hit"), 1);
    SoundManager::PlaySound(SoundType::Hit, nullptr, true);
    EXPECT_EQ(Backend().PlayCount("hit"), 2);

    // Past 1.0 + 0.5 but not 1.25 + 0.5: the forced play left the last play time alone.
    AdvanceTo(1.625f);
    SoundManager::PlaySound(SoundType::Hit);
    EXPECT_EQ(Backend().PlayCount("hit"), 3);
}

TEST_F(SoundManagerTest, ShortSoundsOverlapAsOneShotsOnTheGivenSource) {
    // The delay is 0, so all three calls below go through at the same game time.
    Build({MakeSound(SoundType::Pop, "pop")});
    engine::AudioSource& own = engine.GetScene().CreateObject("Own").AddComponent<engine::AudioSource>();
    SoundManager::PlaySound(SoundType::Pop);
    SoundManager::PlaySound(SoundType::Pop, &own);
    SoundManager::PlaySound(SoundType::Pop, &own);
    const std::vector<engine::NullAudioBackend::Entry> plays = Backend().Plays();
    // Fatal on failure, because the entries are indexed next.
    ASSERT_EQ(plays.size(), 3u);
    EXPECT_EQ(plays[0].source, "Sounds");
    EXPECT_EQ(plays[1].source, "Own");
    for (const auto& play : plays) {
        EXPECT_TRUE(play.oneShot);
        EXPECT_FLOAT_EQ(play.value, 0.5f); // the asset's volume
    }
    EXPECT_EQ(own.VoiceCount(), 2);
    EXPECT_FALSE(shared->IsPlaying()); // one-shots leave the source's own clip alone
}

TEST_F(SoundManagerTest, LongSoundReplacesTheLongSoundPlayingAndIsNeverThrottled) {
    // With a 10 s delay a short sound would be refused at game time 0, so both jingle plays prove
    // that long sounds skip the throttle.
    Build({MakeSound(SoundType::LevelUp, "jingle", 10.0f, true),
           MakeSound(SoundType::Fire, "loop", 10.0f, true)});
    SoundManager::PlaySound(SoundType::LevelUp);
    SoundManager::PlaySound(SoundType::LevelUp);
    EXPECT_EQ(Backend().PlayCount("jingle"), 2);
    EXPECT_EQ(SharedClip(), "jingle");
    SoundManager::PlaySound(SoundType::Fire);
    EXPECT_EQ(SharedClip(), "loop");
    EXPECT_EQ(shared->VoiceCount(), 1); // the jingle stopped
}

TEST_F(SoundManagerTest, StopSoundStopsOnlyTheVariantItDraws) {
    // The registry knows only variant "b"; the source plays the type's other variant "a".
    Build({MakeSound(SoundType::LevelUp, "b", 0.0f, true)});
    // Set directly on the source, so the manager has no part in choosing this clip.
    shared->SetClip(engine::AudioClip::Silence("a", 10.0f));
    shared->Play();
    SoundManager::StopSound(SoundType::LevelUp);
    EXPECT_EQ(SharedClip(), "a");
    // Replaces "a" with "b", the only registered variant, so the stop that follows is bound to
    // draw the clip that is playing.
    SoundManager::PlaySound(SoundType::LevelUp);
    SoundManager::StopSound(SoundType::LevelUp);
    EXPECT_EQ(SharedClip(), "(silent)");
}

TEST_F(SoundManagerTest, VariantsAreDrawnAtRandomForPlayAndStop) {
    Build({MakeSound(SoundType::Hit, "hit_a"), MakeSound(SoundType::Hit, "hit_b"),
           MakeSound(SoundType::LevelUp, "up_a", 0.0f, true),
           MakeSound(SoundType::LevelUp, "up_b", 0.0f, true)});
    // For a fair draw over 400 trials the standard deviation is 10, so the tolerance of 50 around
    // 200 is five deviations wide and chance alone will hardly fail the test.
    constexpr int TRIALS = 400;
    int stopped = 0;
    for (int i = 0; i < TRIALS; ++i) {
        SoundManager::PlaySound(SoundType::Hit);
        SoundManager::PlaySound(SoundType::LevelUp);
        // A stop that draws the other variant leaves the clip playing. The next round's play
        // replaces it, so one miss does not carry over into later trials.
        SoundManager::StopSound(SoundType::LevelUp);
        if (!shared->IsPlaying()) ++stopped;
    }
    EXPECT_NEAR(Backend().PlayCount("hit_a"), TRIALS / 2, TRIALS / 8);
    // A stop draws its own variant: it matches the playing one about half the time.
    EXPECT_NEAR(stopped, TRIALS / 2, TRIALS / 8);
}

TEST_F(SoundManagerTest, MissingSoundWarnsAndNoneIsIgnored) {
    Build({MakeSound(SoundType::Coins, "")}); // an asset without a clip is never chosen
    // Created after Build, so only the messages of the calls below are counted.
    engine::LogCapture log(engine.GetLog());
    SoundManager::PlaySound(SoundType::Coins);
    SoundManager::PlaySound(SoundType::Crunch);
    SoundManager::PlaySound(SoundType::None);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Sound: Coins not found"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Sound: Crunch not found"), 1);
    // Two entries in total means that the None request logged nothing at any level.
    EXPECT_EQ(log.Entries().size(), 2u);
    EXPECT_EQ(Backend().TotalPlays(), 0);
}

TEST_F(SoundManagerTest, ButtonClicksPlayForcedPastTheThrottle) {
    Build({MakeSound(SoundType::MenuButtonClick, "click", 10.0f)});
    engine::GameObject& object = engine.GetScene().CreateObject("Button");
    engine::Button& button = object.AddComponent<engine::Button>();
    // No frame runs before the clicks, so the component has to react from the moment it is added.
    object.AddComponent<SoundButtonClick>();
    button.Click();
    // Game time is still 0 and the delay is 10 s, so an unforced play would be refused both times.
    button.Click();
    EXPECT_EQ(Backend().PlayCount("click"), 2);
}
