/*
 * Holds the list of sounding voices and keeps the backend in step with it. A voice enters through
 * StartVoice with its id, play head and gain filled in, and leaves through a stop call or when
 * Update() finds its clip over. Its gain is its volume times its group's mixer gain, recomputed
 * when either the source volume or the group's parameter changes. The list is changed before the
 * backend is told, so a backend that reads it sees the new state.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Engine.h"

#include <algorithm>
#include <cmath>

namespace engine {

AudioSystem::AudioSystem(Engine& engine)
    : _engine(engine), _mixer(engine.GetLog()), _backend(std::make_unique<NullAudioBackend>()) {
    // The lambda holds this object's address, which stays valid because the class cannot be copied
    // and owns the mixer.
    _mixer.SetListener([this](const std::string& name, float decibels) { OnMixerParameter(name, decibels); });
}

AudioSystem::~AudioSystem() = default;

NullAudioBackend* AudioSystem::NullBackend() {
    return dynamic_cast<NullAudioBackend*>(_backend.get());
}

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
    _backend = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
    // Parameters go first so that the new backend knows the mixer levels before any voice arrives.
    // Replayed voices carry their current play head, not zero.
    for (const auto& [name, decibels] : _mixer.Parameters())
        _backend->OnMixerParameter(name, decibels);
    for (const Voice& v : _voices)
        _backend->OnPlay(v);
}

const Voice* AudioSystem::FindVoice(VoiceId id) const {
    auto it = std::find_if(_voices.begin(), _voices.end(), [id](const Voice& v) { return v.id == id; });
    return it == _voices.end() ? nullptr : &*it;
}

float AudioSystem::GainOf(const Voice& voice) const {
    return voice.volume * _mixer.GroupGain(voice.group);
}

VoiceId AudioSystem::StartVoice(Voice voice) {
    // Incremented before use, so ids start at 1 and 0 can mean "no voice".
    voice.id = ++_lastVoice;
    voice.time = 0.0f;
    voice.gain = GainOf(voice);
    voice.startFrame = _engine.GetTime().FrameCount();
    _voices.push_back(std::move(voice));
    _backend->OnPlay(_voices.back());
    return _voices.back().id;
}

void AudioSystem::StopVoice(VoiceId id) {
    auto it = std::find_if(_voices.begin(), _voices.end(), [id](const Voice& v) { return v.id == id; });
    if (it == _voices.end()) return;
    _voices.erase(it);
    _backend->OnStop(id);
}

void AudioSystem::StopSource(uint64_t sourceKey) {
    // Collect first: the backend is told after the model is consistent.
    std::vector<VoiceId> stopped;
    std::erase_if(_voices, [&](const Voice& v) {
        if (v.sourceKey != sourceKey) return false;
        stopped.push_back(v.id);
        return true;
    });
    for (VoiceId id : stopped)
        _backend->OnStop(id);
}

void AudioSystem::SetSourceVolume(uint64_t sourceKey, float volume) {
    for (Voice& v : _voices) {
        if (v.sourceKey != sourceKey) continue;
        // Computed from the stored scale, not from the previous volume, so a fade does not
        // compound: source volume 0.5 with scale 0.4 gives 0.2, however often it is set.
        v.volume = volume * v.volumeScale;
        const float gain = GainOf(v);
        if (gain == v.gain) continue;
        v.gain = gain;
        _backend->OnVolume(v.id, gain);
    }
}

int AudioSystem::VoiceCount(uint64_t sourceKey) const {
    return static_cast<int>(std::count_if(_voices.begin(), _voices.end(),
                                          [sourceKey](const Voice& v) { return v.sourceKey == sourceKey; }));
}

void AudioSystem::OnMixerParameter(const std::string& name, float decibels) {
    _backend->OnMixerParameter(name, decibels);
    for (Voice& v : _voices) {
        // Voices in groups that follow another parameter keep their gain, so the backend hears
        // only about the ones affected.
        if (_mixer.GroupParameter(v.group) != name) continue;
        const float gain = GainOf(v);
        if (gain == v.gain) continue;
        v.gain = gain;
        _backend->OnVolume(v.id, gain);
    }
}

void AudioSystem::Update() {
    const float dt = _engine.GetTime().UnscaledDeltaTime();
    const int64_t frame = _engine.GetTime().FrameCount();
    // The predicate also moves the play heads: each voice is advanced and judged in the same pass.
    std::erase_if(_voices, [dt, frame](Voice& v) {
        if (v.startFrame == frame) return false;
        const float length = v.clip ? v.clip->Length() : 0.0f;
        v.time += dt * v.pitch;
        if (v.time < length) return false;
        if (!v.loop) return true; // played out: the backend ends it by itself
        // fmod keeps the overshoot and copes with several loops in one frame: a head at 5.5 s in a
        // 2 s clip wraps to 1.5 s. A zero length must not reach it, since the result would be NaN.
        v.time = length > 0.0f ? std::fmod(v.time, length) : 0.0f;
        return false;
    });
}

} // namespace engine
