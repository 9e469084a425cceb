#pragma once
// Every clip of the game made from sounds.json once: the sound assets of the registry and
// the three kinds of music. The host keeps one library for the whole process and each load of
// the game scene hands its clips to the audio managers.
//
// Rendering every clip takes far longer than the rest of a start, so Load makes clips that
// render when first played (a headless start, whose backend plays nothing, renders none);
// a windowed host renders the rest on a worker thread meanwhile (RenderAll).
#include "content/SoundsConfig.h"
#include "engine/audio/AudioClip.h"
#include "game/audio/Sound.h"

#include <functional>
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

    /// Every clip, none rendered yet; the config comes from LoadSoundsConfig with
    /// PlayableSoundTypeNames().
    static SoundLibrary Load(const content::SoundsConfig& config);
    /// The same with every clip rendered.
    static SoundLibrary Render(const content::SoundsConfig& config);

    /// Renders every clip not rendered yet, the gameplay music first (a game scene starts
    /// with one), until done or asked to stop. Safe beside threads that play the clips.
    void RenderAll(const std::function<bool()>& stopRequested = {}) const;
    /// Every clip, music included.
    std::vector<engine::AudioClipPtr> Clips() const;
};

/// The audio objects of a scene: the volume manager (kept when one survives already), the
/// music manager and the sound manager, each with its source, playing the library's clips.
/// Sets up the mixer's "Music" and "Sound" groups when they are missing.
void BuildAudioObjects(engine::Engine& engine, const SoundLibrary& library);

} // namespace game
