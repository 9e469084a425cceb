/*
 * Records each backend call as an entry in a bounded queue that tests can query. Play entries copy
 * the voice's strings, so they stay readable after the voice has ended.
 */
#include "engine/audio/NullAudioBackend.h"

#include <algorithm>

namespace engine {

void NullAudioBackend::Add(Entry entry) {
    _entries.push_back(std::move(entry));
    // Drops the oldest entries first; a capacity of 0 keeps none.
    while (_entries.size() > _capacity)
        _entries.pop_front();
}

void NullAudioBackend::OnPlay(const Voice& voice) {
    ++_totalPlays;
    // The value is the voice's volume before the group's gain; OnVolume records the final gain.
    Add({Kind::Play, voice.id, voice.clip ? voice.clip->Name() : std::string(), voice.source, voice.group,
         voice.volume, voice.oneShot, voice.loop});
}

void NullAudioBackend::OnStop(VoiceId voice) {
    Add({Kind::Stop, voice, {}, {}, {}, 0.0f, false, false});
}

void NullAudioBackend::OnVolume(VoiceId voice, float gain) {
    Add({Kind::Volume, voice, {}, {}, {}, gain, false, false});
}

void NullAudioBackend::OnMixerParameter(const std::string& name, float decibels) {
    Add({Kind::MixerParameter, 0, {}, {}, name, decibels, false, false});
}

std::vector<NullAudioBackend::Entry> NullAudioBackend::Plays() const {
    std::vector<Entry> out;
    for (const Entry& e : _entries)
        if (e.kind == Kind::Play) out.push_back(e);
    return out;
}

// Counts kept entries only: with a capacity of 3, five plays of one clip count as 3, while
// TotalPlays() says 5.
int NullAudioBackend::PlayCount(std::string_view clip) const {
    return static_cast<int>(std::count_if(_entries.begin(), _entries.end(), [clip](const Entry& e) {
        return e.kind == Kind::Play && e.clip == clip;
    }));
}

void NullAudioBackend::Clear() {
    _entries.clear();
    _totalPlays = 0;
}

} // namespace engine
