/*
 * Switches the background track by chaining two tweens on one source: the first lowers the volume
 * to 0, and its completion swaps the clip and starts the second, which raises it again. Both are
 * held in the same handle, so a new request can cancel whichever is running.
 */
#include "game/audio/MusicManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/tween/TweenManager.h"

namespace game {

void MusicManager::OnStart() {
    SetMusic(BgMusicType::Gameplay);
}

engine::AudioClipPtr MusicManager::ChooseClip(BgMusicType bgMusicType) {
    switch (bgMusicType) {
    case BgMusicType::Boss:
        return bossMusic;
    case BgMusicType::Gameplay:
        if (!gameplayMusics.empty())
            return gameplayMusics[static_cast<size_t>(
                GetEngine().GetRandom().Range(0, static_cast<int>(gameplayMusics.size())))];
        GetEngine().GetLog().Warning("MusicManager: no gameplay music, playing the main menu track");
        return mainMenuMusic;
    case BgMusicType::MainMenu:
        break;
    }
    return mainMenuMusic;
}

void MusicManager::SetMusic(BgMusicType bgMusicType) {
    // The track is drawn now, not when the fade ends, so a random draw is spent even when there is
    // no source.
    const engine::AudioClipPtr clip = ChooseClip(bgMusicType);
    if (!bgMusicAudioSource) {
        GetEngine().GetLog().Warning("MusicManager: no music source");
        return;
    }
    engine::AudioSource* source = bgMusicAudioSource;
    engine::TweenManager& tweens = GetEngine().Tweens();
    // Without this the older fade could still finish and put its own clip on the source.
    _fade.Kill();
    const auto getVolume = [source] { return source->Volume(); };
    const auto setVolume = [source](float volume) { source->SetVolume(volume); };
    const engine::WeakRef<MusicManager> self(this);
    _fade = tweens.FloatTo(getVolume, setVolume, 0.0f, FADE_SECONDS)
                .SetTarget(source->Object())
                .OnComplete([self, source, clip, getVolume, setVolume] {
                    source->SetClip(clip);
                    source->Play();
                    // The manager may be gone by now; the clip then plays on, but no fade up
                    // follows.
                    if (MusicManager* manager = self.Get())
                        manager->_fade =
                            source->GetEngine()
                                .Tweens()
                                .FloatTo(getVolume, setVolume, manager->maxMusicVolume, FADE_SECONDS)
                                .SetTarget(source->Object());
                });
}

} // namespace game
