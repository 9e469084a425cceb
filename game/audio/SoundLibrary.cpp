#include "game/audio/SoundLibrary.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "game/audio/AudioManager.h"
#include "game/audio/MusicManager.h"
#include "game/audio/SoundManager.h"
#include "game/audio/SoundSynth.h"

#include <map>
#include <string>

namespace game {

SoundLibrary SoundLibrary::Render(const content::SoundsConfig& config) {
    SoundLibrary library;
    std::map<std::string, int> variants;
    for (const content::SoundConfig& entry : config.sounds) {
        Sound sound;
        sound.type = ParseSoundType(entry.type).value_or(SoundType::None);
        // Clip names tell the variants apart in logs and in the null backend's records.
        const std::string name = entry.type + "#" + std::to_string(variants[entry.type]++);
        sound.clip =
            engine::AudioClip::Create(name, SoundSynth::Render(entry.synth), 1, SoundSynth::SAMPLE_RATE);
        sound.delay = entry.delay;
        sound.volume = entry.volume;
        sound.isLong = entry.isLong;
        library.sounds.push_back(std::move(sound));
    }
    const auto track = [&](const content::MusicTrackConfig& music, const std::string& name) {
        return engine::AudioClip::Create(name, SoundSynth::RenderTrack(music, config.instruments), 1,
                                         SoundSynth::SAMPLE_RATE);
    };
    library.mainMenuMusic = track(config.mainMenuMusic, "music_main_menu");
    for (size_t i = 0; i < config.gameplayMusics.size(); ++i)
        library.gameplayMusics.push_back(
            track(config.gameplayMusics[i], "music_gameplay_" + std::to_string(i)));
    library.bossMusic = track(config.bossMusic, "music_boss");
    return library;
}

void BuildAudioObjects(engine::Engine& engine, const SoundLibrary& library) {
    engine::AudioMixer& mixer = engine.Audio().Mixer();
    if (!mixer.HasGroup(MixerGroupName(MixerGroup::Music))) AudioManager::SetUpMixer(mixer);
    engine::Scene& scene = engine.GetScene();

    if (!AudioManager::instance)
        scene.CreateObject("AudioManager").AddComponent<AudioManager>().audioMixer = &mixer;

    engine::GameObject& musicObject = scene.CreateObject("MusicManager");
    engine::AudioSource& musicSource = musicObject.AddComponent<engine::AudioSource>();
    musicSource.outputGroup = MixerGroupName(MixerGroup::Music);
    musicSource.loop = true;
    MusicManager& music = musicObject.AddComponent<MusicManager>();
    music.mainMenuMusic = library.mainMenuMusic;
    music.gameplayMusics = library.gameplayMusics;
    music.bossMusic = library.bossMusic;
    music.bgMusicAudioSource = &musicSource;

    engine::GameObject& soundObject = scene.CreateObject("SoundManager");
    engine::AudioSource& soundSource = soundObject.AddComponent<engine::AudioSource>();
    soundSource.outputGroup = MixerGroupName(MixerGroup::Sound);
    SoundManager& sounds = soundObject.AddComponent<SoundManager>();
    sounds.sounds = library.sounds;
    sounds.sceneAudioSource = &soundSource;
}

} // namespace game
