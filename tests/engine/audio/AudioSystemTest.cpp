/*
 * Follows mixer levels in decibels from a named parameter through its group to the gain of the
 * voices playing in it, using the null backend's log as the record. It also swaps the backend
 * while a voice plays, which must hand the new one the mixer state first and then the voice. Two
 * smaller tests cover the log's size limit and the clip's length and format checks.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Engine.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace engine;

namespace {

using Kind = NullAudioBackend::Kind;

TEST(AudioMixer, ParametersReachTheBackendAndScaleTheirGroup) {
    Engine engine;
    engine.GetLog().SetStderrEnabled(false);
    LogCapture log(engine.GetLog());
    AudioSystem& audio = engine.Audio();
    NullAudioBackend& backend = *audio.NullBackend();
    audio.Mixer().AddGroup("Music", "Music");
    audio.Mixer().AddGroup("Sound", "Sound");
    auto& music =
        engine.GetScene().CreateObject("music").AddComponent<AudioSource>(AudioClip::Silence("Theme", 5.0f));
    music.outputGroup = "Music";
    music.Play();
    backend.Clear();

    // Half amplitude is 20 * log10(0.5) = -6.0206 dB, which the mixer turns back into a gain of
    // 0.5 for the voice.
    EXPECT_TRUE(audio.Mixer().SetFloat("Music", 20.0f * std::log10(0.5f)));
    ASSERT_EQ(backend.Entries().size(), 2u);
    EXPECT_EQ(backend.Entries()[0].kind, Kind::MixerParameter);
    EXPECT_EQ(backend.Entries()[0].name, "Music");
    EXPECT_NEAR(backend.Entries()[0].value, -6.0206f, 1e-3f);
    EXPECT_EQ(backend.Entries()[1].kind, Kind::Volume); // the music voice follows its group
    EXPECT_NEAR(backend.Entries()[1].value, 0.5f, 1e-5f);
    EXPECT_NEAR(*audio.Mixer().GetFloat("Music"), -6.0206f, 1e-3f);

    backend.Clear();
    audio.Mixer().SetFloat("Sound", -10.0f); // another group: the music keeps its gain
    // Just the parameter change is logged, with no volume entry for the music voice.
    EXPECT_EQ(backend.Entries().size(), 1u);

    EXPECT_TRUE(audio.Mixer().SetFloat("Music", -INFINITY)); // a level of 0
    // Minus infinity is accepted but stored as the lowest level, and at that level the gain is
    // exactly 0 rather than merely small.
    EXPECT_EQ(*audio.Mixer().GetFloat("Music"), AudioMixer::MIN_DECIBELS);
    EXPECT_EQ(audio.FindVoice(audio.Voices()[0].id)->gain, 0.0f);

    EXPECT_FALSE(audio.Mixer().SetFloat("Voice", 0.0f));
    // NaN is refused, unlike minus infinity above.
    EXPECT_FALSE(audio.Mixer().SetFloat("Music", NAN));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no exposed parameter \"Voice\""));
    EXPECT_EQ(audio.Mixer().GetFloat("Voice"), std::nullopt);
}

TEST(AudioSystem, NewBackendHearsTheMixerAndWhatIsPlaying) {
    Engine engine;
    AudioSystem& audio = engine.Audio();
    audio.Mixer().AddGroup("Music", "Music");
    audio.Mixer().SetFloat("Music", -3.0f);
    auto& music =
        engine.GetScene().CreateObject("music").AddComponent<AudioSource>(AudioClip::Silence("Theme", 5.0f));
    music.outputGroup = "Music";
    music.Play();
    engine.Frame(0.1f);
    engine.Frame(0.1f);

    auto fresh = std::make_unique<NullAudioBackend>();
    // The reference is taken before the move. Moving the unique_ptr hands over ownership but
    // leaves the object at its address, so the reference still reaches it.
    NullAudioBackend& backend = *fresh;
    audio.SetBackend(std::move(fresh));
    ASSERT_EQ(backend.Entries().size(), 2u);
    EXPECT_EQ(backend.Entries()[0].kind, Kind::MixerParameter);
    EXPECT_FLOAT_EQ(backend.Entries()[0].value, -3.0f);
    EXPECT_EQ(backend.Entries()[1].clip, "Theme");
    EXPECT_NEAR(audio.Voices()[0].time, 0.2f, 1e-4f); // the new backend starts mid-clip
}

TEST(NullAudioBackend, KeepsOnlyTheLatestEntries) {
    NullAudioBackend backend(3);
    Voice v;
    v.clip = AudioClip::Silence("Pop", 0.1f);
    for (int i = 0; i < 5; ++i) {
        v.id = static_cast<VoiceId>(i + 1);
        backend.OnPlay(v);
    }
    // Ids 1 to 5 are played into a log of three, so 1 and 2 drop out and 3 is the oldest left. The
    // total still counts all five.
    EXPECT_EQ(backend.Entries().size(), 3u);
    EXPECT_EQ(backend.Entries().front().voice, 3u);
    EXPECT_EQ(backend.TotalPlays(), 5);
}

TEST(AudioClip, LengthAndInvalidFormats) {
    // 44100 samples over two channels are 22050 frames, which last one second at 22050 Hz.
    EXPECT_FLOAT_EQ(AudioClip::Create("stereo", std::vector<float>(44100, 0.0f), 2, 22050)->Length(), 1.0f);
    EXPECT_THROW(AudioClip("bad", {}, 3, 44100), std::invalid_argument);
    EXPECT_THROW(AudioClip("bad", {}, 1, 0), std::invalid_argument);
}

} // namespace
