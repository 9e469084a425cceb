/*
 * Plays sound effects through static state that OnStart fills from the fields of the scene's
 * manager. A request draws a variant from the registry, then either takes over the shared source
 * or passes the throttle and plays as a one-shot. The engine itself is reached through whichever
 * source is alive.
 */
#include "game/audio/SoundManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "game/core/ListUtils.h"

namespace game {

void SoundManager::OnStart() {
    audioSource = sceneAudioSource;
    std::vector<SoundWithDelay> registry;
    registry.reserve(sounds.size());
    for (const Sound& sound : sounds)
        registry.push_back(SoundWithDelay{sound, 0.0f});
    // Replacing the registry resets the throttle times and invalidates pointers got from GetSound.
    staticSounds = std::move(registry);
}

SoundWithDelay* SoundManager::GetSound(SoundType soundType, engine::Random& random) {
    // Shuffling makes the first match a random variant. It also moves entries, so a returned
    // pointer is good only until the next call.
    ListUtils::Shuffle(staticSounds, random);
    for (SoundWithDelay& entry : staticSounds)
        if (entry.sound.type == soundType && entry.sound.clip) return &entry;
    return nullptr;
}

bool SoundManager::CanPlaySound(SoundWithDelay& sound, float now) {
    if (sound.sound.delay == 0.0f) return true;
    // With a delay of 0.5 and a last play at 2.0, a request at 2.5 is refused and one at 2.6 is
    // allowed.
    if (now > sound.lastTimePlayed + sound.sound.delay) {
        sound.lastTimePlayed = now;
        return true;
    }
    return false;
}

void SoundManager::PlaySound(SoundType soundType, engine::AudioSource* ownAudioSource, bool force) {
    if (soundType == SoundType::None) return;
    engine::AudioSource* shared = audioSource.Get();
    // The engine is reached through a live source; without one nothing could play.
    engine::AudioSource* any = ownAudioSource ? ownAudioSource : shared;
    if (!any) return;
    engine::Engine& engine = any->GetEngine();
    SoundWithDelay* sound = GetSound(soundType, engine.GetRandom());
    if (!sound) {
        engine.GetLog().Warning("Sound: " + SoundTypeName(soundType) + " not found");
        return;
    }
    // Long sounds leave before the throttle and ignore both ownAudioSource and force.
    if (sound->sound.isLong) {
        if (!shared) return;
        shared->SetClip(sound->sound.clip);
        shared->Play();
        return;
    }
    // The throttle is consulted even for a forced request, so a refused one leaves it alone.
    const bool allowed = CanPlaySound(*sound, engine.GetTime().TimeSinceStart());
    if (!allowed && !force) return;
    engine::AudioSource* target = ownAudioSource ? ownAudioSource : shared;
    if (target) target->PlayOneShot(sound->sound.clip, sound->sound.volume);
}

void SoundManager::StopSound(SoundType soundType) {
    engine::AudioSource* shared = audioSource.Get();
    if (!shared) return;
    const SoundWithDelay* sound = GetSound(soundType, shared->GetEngine().GetRandom());
    // Comparing clips leaves the source running when another long sound has taken it over.
    if (sound && shared->IsPlaying() && shared->Clip() == sound->sound.clip) shared->Stop();
}

} // namespace game
