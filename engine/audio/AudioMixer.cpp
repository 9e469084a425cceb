/*
 * Keeps named decibel levels and maps each group to the name of one of them, turning that level
 * into a linear gain on request. A new level is clamped and stored before the listener is called,
 * so a listener that asks for a gain already sees the new value.
 */
#include "engine/audio/AudioMixer.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace engine {

void AudioMixer::ExposeParameter(std::string name, float decibels) {
    if (HasParameter(name)) return;
    const float value = std::isnan(decibels) ? 0.0f : std::clamp(decibels, MIN_DECIBELS, MAX_DECIBELS);
    // The name has been moved from by the time the listener runs, so it gets the key stored in the
    // map.
    const std::string& key = _parameters.emplace(std::move(name), value).first->first;
    if (_listener) _listener(key, value);
}

bool AudioMixer::SetFloat(std::string_view name, float decibels) {
    auto it = _parameters.find(name);
    if (it == _parameters.end()) {
        _log.Warning(fmt::format("Audio mixer: no exposed parameter \"{}\"", name));
        return false;
    }
    if (std::isnan(decibels)) {
        _log.Warning(fmt::format("Audio mixer: parameter \"{}\" set to a value that is not a number", name));
        return false;
    }
    // −inf (a linear level of 0) lands on the floor of the range: silence.
    it->second = std::clamp(decibels, MIN_DECIBELS, MAX_DECIBELS);
    if (_listener) _listener(it->first, it->second);
    return true;
}

std::optional<float> AudioMixer::GetFloat(std::string_view name) const {
    auto it = _parameters.find(name);
    if (it == _parameters.end()) return std::nullopt;
    return it->second;
}

void AudioMixer::AddGroup(std::string name, std::string volumeParameter) {
    ExposeParameter(volumeParameter);
    // ExposeParameter took its own copy, so the string is still intact here. Adding a known group
    // again rebinds it.
    _groups[std::move(name)] = std::move(volumeParameter);
}

std::string_view AudioMixer::GroupParameter(std::string_view group) const {
    auto it = _groups.find(group);
    return it == _groups.end() ? std::string_view() : std::string_view(it->second);
}

float AudioMixer::GroupGain(std::string_view group) const {
    if (group.empty()) return 1.0f;
    auto it = _groups.find(group);
    if (it == _groups.end()) {
        // The insertion succeeds just once per name, which keeps repeated gain lookups from
        // flooding the log.
        if (_unknownGroupsReported.emplace(group).second)
            _log.Warning(fmt::format("Audio mixer: no group \"{}\", playing at full volume", group));
        return 1.0f;
    }
    auto p = _parameters.find(it->second);
    return p == _parameters.end() ? 1.0f : DecibelsToGain(p->second);
}

float AudioMixer::DecibelsToGain(float decibels) {
    // The negated test also sends NaN to silence. −80 dB gives exactly 0 instead of 0.0001, while
    // −20 dB gives 0.1.
    if (!(decibels > MIN_DECIBELS)) return 0.0f;
    return std::pow(10.0f, std::min(decibels, MAX_DECIBELS) / 20.0f);
}

float AudioMixer::GainToDecibels(float gain) {
    if (!(gain > 0.0f)) return MIN_DECIBELS;
    return std::clamp(20.0f * std::log10(gain), MIN_DECIBELS, MAX_DECIBELS);
}

} // namespace engine
