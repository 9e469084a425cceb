/*
 * Takes the shipped sound configuration from file to playback and checks when clips get their
 * samples. The configuration is loaded, turned into a library either lazily or rendered up front,
 * and in the playback tests handed to the scene's audio objects on an engine with the null
 * backend. Other tests compare clips with direct synthesiser output and render them from a worker
 * thread. Samples are made on demand, so merely reading them changes the state the tests look at.
 */
#include "game/audio/SoundLibrary.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Engine.h"
#include "game/audio/AudioManager.h"
#include "game/audio/MusicManager.h"
#include "game/audio/SoundManager.h"
#include "game/audio/SoundSynth.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <stop_token>
#include <thread>

using namespace game;

TEST(SoundLibrary, ShippedSoundsPlayThroughTheSceneAudioObjects) {
    const content::SoundsLoadResult loaded = content::LoadSoundsConfig(
        content::DefaultContentDir() + "/" + content::SOUNDS_FILE, PlayableSoundTypeNames());
    ASSERT_TRUE(loaded.Ok()) << loaded.error->ToString();
    const SoundLibrary library = SoundLibrary::Render(*loaded.config);
    ASSERT_EQ(library.sounds.size(), loaded.config->sounds.size());
    EXPECT_EQ(library.sounds[0].clip->Name(), "MenuButtonClick#0");

    engine::Engine engine;
    BuildAudioObjects(engine, library);
    // 40 frames of 0.02 s give 0.8 s for the managers to start and the music to begin.
    for (int i = 0; i < 40; ++i)
        engine.Frame(0.02f);
    // Nothing is stored in this engine's prefs, so the music group sits at full level, 0 dB.
    EXPECT_EQ(*engine.Audio().Mixer().GetFloat("Music"), 0.0f);
    ASSERT_TRUE(MusicManager::instance);
    const engine::AudioSource* music = MusicManager::instance->bgMusicAudioSource;
    ASSERT_TRUE(music->IsPlaying());
    // rfind with position 0 can match only at the start, so this is a prefix test that accepts
    // whichever gameplay track was picked.
    EXPECT_EQ(music->Clip()->Name().rfind("music_gameplay_", 0), 0u);
    EXPECT_EQ(music->outputGroup, "Music");

    SoundManager::PlaySound(SoundType::Explosion, nullptr, true);
    const auto plays = engine.Audio().NullBackend()->Plays();
    ASSERT_FALSE(plays.empty());
    // The music began earlier, so the newest recorded play has to be the explosion.
    EXPECT_EQ(plays.back().clip, "Explosion#0");
    EXPECT_EQ(plays.back().name, "Sound"); // the effects' mixer group
}

namespace {
// Throws on failure because GoogleTest's ASSERT macros return without a value and cannot be used
// in a function that returns one.
content::SoundsConfig ShippedSounds() {
    content::SoundsLoadResult loaded = content::LoadSoundsConfig(
        content::DefaultContentDir() + "/" + content::SOUNDS_FILE, PlayableSoundTypeNames());
    if (!loaded.Ok()) throw std::runtime_error(loaded.error->ToString());
    return *loaded.config;
}
} // namespace

// A headless game plays through the null backend, which never needs a sample: loading the
// library and playing its music and sounds renders nothing.
TEST(SoundLibrary, PlayingThroughTheNullBackendRendersNothing) {
    const SoundLibrary library = SoundLibrary::Load(ShippedSounds());
    engine::Engine engine;
    BuildAudioObjects(engine, library);
    for (int i = 0; i < 40; ++i)
        engine.Frame(0.02f);
    SoundManager::PlaySound(SoundType::Explosion, nullptr, true);
    ASSERT_TRUE(MusicManager::instance);
    // These checks show that music and a sound really were played; without them the loop below
    // would pass on an idle library.
    ASSERT_TRUE(MusicManager::instance->bgMusicAudioSource->IsPlaying());
    ASSERT_FALSE(engine.Audio().NullBackend()->Plays().empty());
    for (const engine::AudioClipPtr& clip : library.Clips())
        EXPECT_FALSE(clip->IsRendered()) << clip->Name();
}

// Rendered when asked for or all at once, a clip has the samples the synthesiser makes, of
// the length promised before rendering.
TEST(SoundLibrary, LazyClipsHoldWhatTheSynthesiserRenders) {
    const content::SoundsConfig config = ShippedSounds();
    const SoundLibrary lazy = SoundLibrary::Load(config);
    ASSERT_EQ(lazy.sounds.size(), config.sounds.size());
    for (size_t i = 0; i < config.sounds.size(); ++i) {
        const std::vector<float> expected = SoundSynth::Render(config.sounds[i].synth);
        // FrameCount is compared before Samples on purpose: asking for the samples renders the
        // clip, and the length must already be right by then.
        EXPECT_EQ(lazy.sounds[i].clip->FrameCount(), expected.size()) << lazy.sounds[i].clip->Name();
        EXPECT_EQ(lazy.sounds[i].clip->Samples(), expected) << lazy.sounds[i].clip->Name();
    }
    ASSERT_EQ(lazy.gameplayMusics.size(), config.gameplayMusics.size());
    // Music goes through RenderTrack, which also needs the shared instruments, unlike the single
    // sounds above.
    const std::vector<float> boss = SoundSynth::RenderTrack(config.bossMusic, config.instruments);
    EXPECT_EQ(lazy.bossMusic->FrameCount(), boss.size());
    EXPECT_EQ(lazy.bossMusic->Samples(), boss);

    // A second library from the same configuration, since the clips compared above were already
    // rendered by reading them.
    const SoundLibrary all = SoundLibrary::Render(config);
    for (const engine::AudioClipPtr& clip : all.Clips())
        EXPECT_TRUE(clip->IsRendered()) << clip->Name();
}

// A worker renders the rest while the game plays: stopped at once, it leaves clips to render
// on demand; let run, it renders them all.
TEST(SoundLibrary, RenderAllStopsWhenAskedAndFinishesOtherwise) {
    const SoundLibrary library = SoundLibrary::Load(ShippedSounds());
    // The predicate is true from the first call, so not even one clip may be rendered before it is
    // consulted.
    library.RenderAll([] { return true; });
    for (const engine::AudioClipPtr& clip : library.Clips())
        EXPECT_FALSE(clip->IsRendered()) << clip->Name();
    // jthread passes its own stop token to the lambda, which wraps it as the predicate RenderAll
    // polls. The library is declared before the worker, so it outlives the thread even if the test
    // leaves early.
    std::jthread worker(
        [&library](std::stop_token stop) { library.RenderAll([&stop] { return stop.stop_requested(); }); });
    // Both threads may want this clip at the same moment. The reference is read while the worker
    // still runs, so finished samples must not be moved or replaced.
    const auto& played = library.gameplayMusics.front()->Samples(); // meanwhile, on this thread
    EXPECT_EQ(played.size(), library.gameplayMusics.front()->FrameCount());
    // Joined by hand because the jthread destructor would request a stop first and would run only
    // after the checks below. Nobody requests a stop here, so the worker gets through every clip.
    worker.join();
    for (const engine::AudioClipPtr& clip : library.Clips())
        EXPECT_TRUE(clip->IsRendered()) << clip->Name();
}
