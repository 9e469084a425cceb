/*
 * Plays clips through a source on a real engine and reads the result from the null backend's log
 * and the source's voice count. The source's own clip and its one-shots are separate voices: Stop,
 * deactivation and volume changes reach both, while IsPlaying tells only of the clip. Voices age
 * as the engine runs frames, so the tests step it by hand with fixed deltas.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Engine.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

using Kind = NullAudioBackend::Kind;

// Each test gets its own engine with one active source on an object named "speaker". The backend
// and source pointers refer to things the engine holds, so they are not deleted here.
class AudioSourceTest : public testing::Test {
  protected:
    void SetUp() override {
        engine.GetLog().SetStderrEnabled(false);
        backend = engine.Audio().NullBackend();
        ASSERT_NE(backend, nullptr);
        source = &engine.GetScene().CreateObject("speaker").AddComponent<AudioSource>();
    }
    void Frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i)
            engine.Frame(dt);
    }
    Engine engine;
    NullAudioBackend* backend = nullptr;
    AudioSource* source = nullptr;
    AudioClipPtr hit = AudioClip::Silence("Hit", 0.5f);
    AudioClipPtr coins = AudioClip::Silence("Coins", 0.5f);
};

TEST_F(AudioSourceTest, OneShotsOverlapAndAreLoggedWithTheirVolume) {
    source->SetVolume(0.5f);
    source->PlayOneShot(hit, 0.8f);
    source->PlayOneShot(hit);
    source->PlayOneShot(coins, 0.5f);
    EXPECT_EQ(source->VoiceCount(), 3);
    EXPECT_FALSE(source->IsPlaying()); // one-shots are not the source's own clip
    const auto plays = backend->Plays();
    ASSERT_EQ(plays.size(), 3u);
    EXPECT_EQ(plays[0].clip, "Hit");
    EXPECT_EQ(plays[0].source, "speaker");
    EXPECT_TRUE(plays[0].oneShot);
    // The logged value is the source volume times the one-shot's own: 0.5 * 0.8 = 0.4. Without a
    // second argument the one-shot counts as 1, giving 0.5.
    EXPECT_FLOAT_EQ(plays[0].value, 0.4f);
    EXPECT_FLOAT_EQ(plays[1].value, 0.5f);
    EXPECT_EQ(backend->PlayCount("Hit"), 2);
    // Six frames of 0.1 s make 0.6 s, past the 0.5 s of both clips.
    Frames(6); // every one has played out
    EXPECT_EQ(source->VoiceCount(), 0);
}

TEST_F(AudioSourceTest, NonLoopingClipStopsAfterItsLengthOnRealTime) {
    source->SetClip(hit);
    source->Play();
    engine.GetTime().SetTimeScale(0.0f); // sound goes on over a paused game
    Frames(4);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), 0.4f, 1e-4f);
    Frames(2);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(backend->PlayCount("Hit"), 1);
    for (const auto& e : backend->Entries())
        EXPECT_NE(e.kind, Kind::Stop); // it ran out by itself
}

TEST_F(AudioSourceTest, LoopingClipWrapsAndPlayRestartsIt) {
    source->SetClip(hit);
    source->loop = true;
    source->Play();
    Frames(7);
    EXPECT_TRUE(source->IsPlaying());
    // 0.7 s into a 0.5 s loop leaves the position at 0.2 s.
    EXPECT_NEAR(source->Time(), 0.2f, 1e-3f);
    source->Play(); // restarts: the old voice is stopped, one voice remains
    EXPECT_EQ(source->VoiceCount(), 1);
    EXPECT_EQ(backend->PlayCount("Hit"), 2);
    // The order matters: the old voice's Stop is logged just before the new voice's Play.
    EXPECT_EQ(backend->Entries().back().kind, Kind::Play);
    EXPECT_EQ(backend->Entries()[backend->Entries().size() - 2].kind, Kind::Stop);
}

TEST_F(AudioSourceTest, ClipStartedDuringAFrameDoesNotCountThatFramesTime) {
    struct Shooter : Component {
        AudioClipPtr clip;
        void OnUpdate() override {
            if (GetEngine().GetTime().FrameCount() == 1) GetComponent<AudioSource>()->PlayOneShot(clip);
        }
    };
    source->Object().AddComponent<Shooter>().clip = AudioClip::Silence("Shot", 0.3f);
    Frames(1, 0.25f); // a long first frame, all of it before the shot
    Frames(2);
    EXPECT_EQ(source->VoiceCount(), 1);
    // Only the two later frames count: 2 * 0.1 = 0.2 s. Had the first frame's 0.25 s been added,
    // the 0.3 s clip would already be over.
    EXPECT_NEAR(engine.Audio().Voices()[0].time, 0.2f, 1e-4f);
    Frames(1);
    EXPECT_EQ(source->VoiceCount(), 0);
}

TEST_F(AudioSourceTest, StopSilencesTheClipAndEveryOneShot) {
    source->SetClip(coins);
    source->loop = true;
    source->Play();
    source->PlayOneShot(hit);
    source->PlayOneShot(hit);
    backend->Clear();
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->VoiceCount(), 0);
    // One looping clip and two one-shots give three stops; the plays were cleared from the log
    // before.
    EXPECT_EQ(backend->Entries().size(), 3u);
    for (const auto& e : backend->Entries())
        EXPECT_EQ(e.kind, Kind::Stop);
}

TEST_F(AudioSourceTest, DeactivatingStopsAndAnInactiveSourceRefusesToPlay) {
    LogCapture log(engine.GetLog());
    source->SetClip(coins);
    source->Play();
    source->PlayOneShot(hit);
    source->Object().SetActive(false);
    EXPECT_EQ(source->VoiceCount(), 0);
    source->Play();
    source->PlayOneShot(hit);
    EXPECT_EQ(source->VoiceCount(), 0);
    // One warning comes from Play and one from PlayOneShot.
    EXPECT_EQ(log.Count(LogLevel::Warning, "while inactive"), 2);
    source->Object().SetActive(true);
    // The source is active again, so the warning below can only come from the missing clip.
    source->SetClip(nullptr);
    source->Play();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "play without a clip"));
}

TEST_F(AudioSourceTest, VolumeChangesReachPlayingVoices) {
    source->SetClip(coins);
    source->Play();
    source->PlayOneShot(hit, 0.5f);
    backend->Clear();
    source->SetVolume(0.2f); // a fade step
    ASSERT_EQ(backend->Entries().size(), 2u);
    // Entries follow the order in which the voices began. The clip takes the new volume, 0.2, and
    // the one-shot keeps its own factor: 0.2 * 0.5 = 0.1.
    EXPECT_FLOAT_EQ(backend->Entries()[0].value, 0.2f);
    EXPECT_FLOAT_EQ(backend->Entries()[1].value, 0.1f);
}

} // namespace
