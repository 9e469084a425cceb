#include "game/audio/AudioManager.h"

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/save/PrefsStore.h"

#include <algorithm>
#include <cmath>

namespace game {

void AudioManager::OnCreate() {
    if (instance && instance.Get() != this) {
        _duplicate = true;
        Object().Destroy();
        return;
    }
    instance = this;
    Object().DontDestroyOnLoad();
    if (!audioMixer) audioMixer = &GetEngine().Audio().Mixer();
}

void AudioManager::OnStart() {
    if (_duplicate) return;
    for (MixerGroup group : {MixerGroup::Music, MixerGroup::Sound})
        SetVolume(GetSavedValue(group), group);
}

void AudioManager::SetVolume(float value, MixerGroup mixerGroup) {
    const std::string name = GetMixerGroupName(mixerGroup);
    if (audioMixer) audioMixer->SetFloat(name, ValueToAudioVolume(value));
    GetEngine().Prefs().SetFloat(name, value);
}

float AudioManager::GetSavedValue(MixerGroup mixerGroup) const {
    const float value = GetEngine().Prefs().GetFloat(GetMixerGroupName(mixerGroup), 1.0f);
    // A hand-edited or damaged store must not reach the mixer as NaN or a boost.
    if (std::isnan(value)) return 1.0f;
    return std::clamp(value, 0.0f, 1.0f);
}

float AudioManager::ValueToAudioVolume(float value) {
    return 20.0f * std::log10(value);
}

void AudioManager::SetUpMixer(engine::AudioMixer& mixer) {
    for (MixerGroup group : {MixerGroup::Music, MixerGroup::Sound})
        mixer.AddGroup(GetMixerGroupName(group), GetMixerGroupName(group));
}

} // namespace game
