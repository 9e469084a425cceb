#pragma once
// The background music: one track at a time on its own source, switched with a short fade
// out and in.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TweenHandle.h"

#include <vector>

namespace engine {
class AudioSource;
}

namespace game {

enum class BgMusicType { MainMenu = 0, Gameplay = 1, Boss = 2 };

class MusicManager : public engine::Component {
  public:
    static constexpr float FADE_SECONDS = 0.3f;

    /// The manager of the loaded scene.
    inline static engine::WeakRef<MusicManager> instance;

    engine::AudioClipPtr mainMenuMusic;
    std::vector<engine::AudioClipPtr> gameplayMusics; ///< one is drawn per switch
    engine::AudioClipPtr bossMusic;
    engine::AudioSource* bgMusicAudioSource = nullptr;
    float maxMusicVolume = 0.1f;

    void OnCreate() override { instance = this; }
    void OnStart() override;

    /// Fades the source to silence over 0.3 s of game time, then starts the chosen track and
    /// fades it up to maxMusicVolume over 0.3 s. A switch during a fade replaces that fade, so
    /// the last request wins.
    void SetMusic(BgMusicType bgMusicType);

  private:
    engine::AudioClipPtr ChooseClip(BgMusicType bgMusicType);

    engine::TweenHandle _fade;
};

} // namespace game
