/*
 * Follows the music manager through its fades by stepping time and sampling the audio source. The
 * fixture wires one source and four silent clips to a manager; each test then runs short stretches
 * and checks which clip plays and how loud. The checkpoints depend on the fade times, so changing
 * those means changing the stretches too.
 */
#include "game/audio/MusicManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"

#include <gtest/gtest.h>

#include <string>

using namespace game;

namespace {

constexpr float STEP = 0.05f;

class MusicManagerTest : public testing::Test {
  protected:
    // The clips and the source are assigned after AddComponent but before any frame, so the
    // manager can rely on them only once frames run.
    void SetUp() override {
        engine::GameObject& object = engine.GetScene().CreateObject("Music");
        source = &object.AddComponent<engine::AudioSource>();
        source->loop = true;
        manager = &object.AddComponent<MusicManager>();
        manager->mainMenuMusic = engine::AudioClip::Silence("menu", 5.0f);
        manager->gameplayMusics = {engine::AudioClip::Silence("play_a", 5.0f),
                                   engine::AudioClip::Silence("play_b", 5.0f)};
        manager->bossMusic = engine::AudioClip::Silence("boss", 5.0f);
        manager->bgMusicAudioSource = source;
    }
    void Run(float seconds) {
        // The small margin absorbs rounding in the summed time: Run(0.35f) makes seven frames and
        // not an eighth.
        for (float t = 0.0f; t < seconds - 1e-4f; t += STEP)
            engine.Frame(STEP);
    }
    // A stopped source may still hold a clip, so its name counts only while it plays.
    std::string Playing() const { return source->IsPlaying() ? source->Clip()->Name() : "(silent)"; }

    engine::Engine engine;
    engine::AudioSource* source = nullptr;
    MusicManager* manager = nullptr;
};

} // namespace

TEST_F(MusicManagerTest, StartsAGameplayTrackAndFadesItUp) {
    Run(0.35f);
    // Either gameplay track may be picked, so the test accepts both.
    EXPECT_TRUE(Playing() == "play_a" || Playing() == "play_b") << Playing();
    EXPECT_LT(source->Volume(), 0.1f);
    Run(0.35f);
    EXPECT_FLOAT_EQ(source->Volume(), manager->maxMusicVolume);
}

TEST_F(MusicManagerTest, SwitchFadesOutBeforeTheNewTrackStarts) {
    Run(0.8f);
    const std::string before = Playing();
    manager->SetMusic(BgMusicType::Boss);
    // Three frames land inside the fade-out: the old track still plays, at a volume between 0 and
    // the full 0.1.
    Run(0.15f);
    EXPECT_EQ(Playing(), before);
    EXPECT_GT(source->Volume(), 0.0f);
    EXPECT_LT(source->Volume(), 0.1f);
    Run(0.2f);
    EXPECT_EQ(Playing(), "boss");
    Run(0.35f);
    EXPECT_FLOAT_EQ(source->Volume(), 0.1f);
    // A switch during a fade replaces it: the last request wins.
    manager->SetMusic(BgMusicType::Boss);
    Run(0.1f);
    manager->SetMusic(BgMusicType::MainMenu);
    // 0.8 s is longer than the 0.7 s the switch above was given, so a boss request still pending
    // would have had time to show.
    Run(0.8f);
    EXPECT_EQ(Playing(), "menu");
    EXPECT_FLOAT_EQ(source->Volume(), 0.1f);
}
