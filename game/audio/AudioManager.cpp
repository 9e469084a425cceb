/*
 * Keeps the Music and Sound levels in step between the save store and the mixer. The first
 * instance claims the static reference and survives scene loads, and on start it checks each
 * stored level, then writes the accepted one to both places. The store holds the linear level and
 * the mixer gets decibels, so nothing is ever converted back.
 */
#include "game/audio/AudioManager.h"

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/save/PrefsStore.h"
#include "game/core/SaveLoadSystem.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace game {

void AudioManager::OnCreate() {
    if (instance && instance.Get() != this) {
        // Destruction is not immediate, so OnStart can still run on this copy; the flag stops it
        // from touching the levels.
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
    for (MixerGroup group : {MixerGroup::Music, MixerGroup::Sound}) {
        // This must come before SetVolume, which overwrites the stored value that is to be kept
        // aside.
        ReportDamagedVolume(group);
        SetVolume(GetSavedValue(group), group); // stores the repaired level too
    }
}

namespace {
bool IsVolume(float value) {
    return std::isfinite(value) && value >= 0.0f && value <= 1.0f;
}
} // namespace

void AudioManager::ReportDamagedVolume(MixerGroup mixerGroup) {
    const std::string name = GetMixerGroupName(mixerGroup);
    const auto stored = GetEngine().Prefs().Get(name);
    if (!stored) return;
    std::string text;
    if (const auto* f = std::get_if<float>(&*stored)) {
        if (IsVolume(*f)) return;
        text = fmt::format("{}", *f);
    } else if (const auto* i = std::get_if<int>(&*stored)) {
        // A level stored as an int counts as damaged whatever its value, even 1.
        text = std::to_string(*i);
    } else {
        text = std::get<std::string>(*stored);
    }
    const std::string kept = SaveLoadSystem::KeepAside(GetEngine().Prefs(), name, text);
    GetEngine().GetLog().Warning(
        fmt::format("save: \"{}\" is damaged: the volume \"{}\" is not a level from 0 "
                    "to 1; it is reset to 1, and the original is kept under \"{}\"",
                    name, text, kept));
}

// The value is not range-checked here; OnStart passes one that GetSavedValue has already checked.
void AudioManager::SetVolume(float value, MixerGroup mixerGroup) {
    const std::string name = GetMixerGroupName(mixerGroup);
    if (audioMixer) audioMixer->SetFloat(name, ValueToAudioVolume(value));
    GetEngine().Prefs().SetFloat(name, value);
}

float AudioManager::GetSavedValue(MixerGroup mixerGroup) const {
    const float value = GetEngine().Prefs().GetFloat(GetMixerGroupName(mixerGroup), 1.0f);
    // A hand-edited or damaged store must not reach the mixer as NaN or a boost: such a
    // level is damaged and takes the default.
    return IsVolume(value) ? value : 1.0f;
}

float AudioManager::ValueToAudioVolume(float value) {
    // A level of 1 gives 0 dB, 0.5 about -6 dB and 0.1 gives -20 dB.
    return 20.0f * std::log10(value);
}

void AudioManager::SetUpMixer(engine::AudioMixer& mixer) {
    for (MixerGroup group : {MixerGroup::Music, MixerGroup::Sound})
        mixer.AddGroup(GetMixerGroupName(group), GetMixerGroupName(group));
}

} // namespace game
