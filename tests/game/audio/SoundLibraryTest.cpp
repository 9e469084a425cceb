#include "game/audio/SoundLibrary.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Engine.h"
#include "game/audio/AudioManager.h"
#include "game/audio/MusicManager.h"
#include "game/audio/SoundManager.h"

#include <gtest/gtest.h>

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
    for (int i = 0; i < 40; ++i)
        engine.Frame(0.02f);
    EXPECT_EQ(*engine.Audio().Mixer().GetFloat("Music"), 0.0f);
    ASSERT_TRUE(MusicManager::instance);
    const engine::AudioSource* music = MusicManager::instance->bgMusicAudioSource;
    ASSERT_TRUE(music->IsPlaying());
    EXPECT_EQ(music->Clip()->Name().rfind("music_gameplay_", 0), 0u);
    EXPECT_EQ(music->outputGroup, "Music");

    SoundManager::PlaySound(SoundType::Explosion, nullptr, true);
    const auto plays = engine.Audio().NullBackend()->Plays();
    ASSERT_FALSE(plays.empty());
    EXPECT_EQ(plays.back().clip, "Explosion#0");
    EXPECT_EQ(plays.back().name, "Sound"); // the effects' mixer group
}
