/*
 * Turns the sound configuration into lazily rendered clips and wires them into the objects of a
 * scene. Load builds the clips around one shared copy of the configuration, RenderAll walks them
 * to render ahead of use, and BuildAudioObjects hands them to the managers. The clips are shared
 * pointers, so a scene built later reuses what is already rendered.
 */
#include "game/audio/SoundLibrary.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "game/audio/AudioManager.h"
#include "game/audio/MusicManager.h"
#include "game/audio/SoundManager.h"
#include "game/audio/SoundSynth.h"

#include <map>
#include <memory>
#include <string>

namespace game {

SoundLibrary SoundLibrary::Load(const content::SoundsConfig& config) {
    // One copy of the parameters, shared by every clip's way to render itself.
    const auto shared = std::make_shared<const content::SoundsConfig>(config);
    SoundLibrary library;
    // Counts the entries seen per type: three entries of one type get names ending in #0, #1 and
    // #2.
    std::map<std::string, int> variants;
    for (size_t i = 0; i < shared->sounds.size(); ++i) {
        const content::SoundConfig& entry = shared->sounds[i];
        Sound sound;
        // An unknown type name becomes None, which SoundManager::PlaySound ignores, so such an
        // entry stays silent instead of failing the load.
        sound.type = ParseSoundType(entry.type).value_or(SoundType::None);
        // Clip names tell the variants apart in logs and in the null backend's records.
        const std::string name = entry.type + "#" + std::to_string(variants[entry.type]++);
        sound.clip = engine::AudioClip::CreateLazy(
            name, SoundSynth::FrameCount(entry.synth), 1, SoundSynth::SAMPLE_RATE,
            [shared, i] { return SoundSynth::Render(shared->sounds[i].synth); });
        sound.delay = entry.delay;
        sound.volume = entry.volume;
        sound.isLong = entry.isLong;
        library.sounds.push_back(std::move(sound));
    }
    const auto track = [&](const content::MusicTrackConfig& music, const std::string& name) {
        // The pointer stays valid only because the lambda below also holds shared; passing a track
        // from config instead would leave it dangling once the caller's object is gone.
        const content::MusicTrackConfig* kept = &music; // lives in *shared
        return engine::AudioClip::CreateLazy(
            name, SoundSynth::TrackFrameCount(music), 1, SoundSynth::SAMPLE_RATE,
            [shared, kept] { return SoundSynth::RenderTrack(*kept, shared->instruments); });
    };
    library.mainMenuMusic = track(shared->mainMenuMusic, "music_main_menu");
    for (size_t i = 0; i < shared->gameplayMusics.size(); ++i)
        library.gameplayMusics.push_back(
            track(shared->gameplayMusics[i], "music_gameplay_" + std::to_string(i)));
    library.bossMusic = track(shared->bossMusic, "music_boss");
    return library;
}

SoundLibrary SoundLibrary::Render(const content::SoundsConfig& config) {
    SoundLibrary library = Load(config);
    library.RenderAll();
    return library;
}

// The order here is the order of rendering in RenderAll: gameplay music, sounds, boss music, main
// menu music.
std::vector<engine::AudioClipPtr> SoundLibrary::Clips() const {
    std::vector<engine::AudioClipPtr> clips(gameplayMusics.begin(), gameplayMusics.end());
    for (const Sound& sound : sounds)
        clips.push_back(sound.clip);
    clips.push_back(bossMusic);
    clips.push_back(mainMenuMusic);
    return clips;
}

void SoundLibrary::RenderAll(const std::function<bool()>& stopRequested) const {
    for (const engine::AudioClipPtr& clip : Clips()) {
        // The stop request is read only between clips, so a clip being rendered is finished first.
        // An empty function means never stop.
        if (stopRequested && stopRequested()) return;
        if (clip) clip->Prepare();
    }
}

void BuildAudioObjects(engine::Engine& engine, const SoundLibrary& library) {
    engine::AudioMixer& mixer = engine.Audio().Mixer();
    // SetUpMixer adds both groups together, so the presence of Music stands for both.
    if (!mixer.HasGroup(MixerGroupName(MixerGroup::Music))) AudioManager::SetUpMixer(mixer);
    engine::Scene& scene = engine.GetScene();

    // The volume manager outlives scene loads, so a second one would only destroy itself.
    if (!AudioManager::instance)
        scene.CreateObject("AudioManager").AddComponent<AudioManager>().audioMixer = &mixer;

    engine::GameObject& musicObject = scene.CreateObject("MusicManager");
    engine::AudioSource& musicSource = musicObject.AddComponent<engine::AudioSource>();
    musicSource.outputGroup = MixerGroupName(MixerGroup::Music);
    musicSource.loop = true;
    MusicManager& music = musicObject.AddComponent<MusicManager>();
    // The tracks and the source must be in place before OnStart runs, because it requests gameplay
    // music at once.
    music.mainMenuMusic = library.mainMenuMusic;
    music.gameplayMusics = library.gameplayMusics;
    music.bossMusic = library.bossMusic;
    music.bgMusicAudioSource = &musicSource;

    engine::GameObject& soundObject = scene.CreateObject("SoundManager");
    engine::AudioSource& soundSource = soundObject.AddComponent<engine::AudioSource>();
    soundSource.outputGroup = MixerGroupName(MixerGroup::Sound);
    SoundManager& sounds = soundObject.AddComponent<SoundManager>();
    // SoundManager::OnStart copies these two fields into its static state, so they too must be set
    // before it, and later changes to them go unnoticed.
    sounds.sounds = library.sounds;
    sounds.sceneAudioSource = &soundSource;
}

} // namespace game
