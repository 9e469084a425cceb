#pragma once
// Every clip of the game rendered from sounds.json once: the sound assets of the registry and
// the three kinds of music. Rendering takes a moment, so the host keeps one library for the
// whole process and each load of the game scene hands its clips to the audio managers.
#include "content/SoundsConfig.h"
#include "engine/audio/AudioClip.h"
#include "game/audio/Sound.h"

#include <vector>

namespace engine {
class Engine;
}

namespace game {

struct SoundLibrary {
    std::vector<Sound> sounds;
    engine::AudioClipPtr mainMenuMusic;
    std::vector<engine::AudioClipPtr> gameplayMusics;
    engine::AudioClipPtr bossMusic;

    /// Renders every clip; the config comes from LoadSoundsConfig with PlayableSoundTypeNames().
    static SoundLibrary Render(const content::SoundsConfig& config);
};

/// The audio objects of a scene: the volume manager (kept when one survives already), the
/// music manager and the sound manager, each with its source, playing the library's clips.
/// Sets up the mixer's "Music" and "Sound" groups when they are missing.
void BuildAudioObjects(engine::Engine& engine, const SoundLibrary& library);

} // namespace game
