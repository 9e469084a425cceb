/*
 * Turns play, stop and volume requests on a component into voices held by the AudioSystem. The
 * source keeps two numbers: a key shared by its voices, made on the first successful play, and the
 * id of the voice that Play() started. Stopping and volume changes go by key and so reach
 * one-shots too, while IsPlaying() and Time() go by the id.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace engine {

AudioSystem& AudioSource::System() const {
    return GetEngine().Audio();
}

void AudioSource::SetClip(AudioClipPtr clip) {
    if (clip == _clip) return;
    _clip = std::move(clip);
    // Only the main voice is stopped by id; a call to StopSource here would cut the one-shots as
    // well.
    if (_mainVoice) {
        System().StopVoice(_mainVoice);
        _mainVoice = 0;
    }
}

void AudioSource::SetVolume(float volume) {
    // NaN is caught first because std::clamp would let it through.
    _volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    if (_key) System().SetSourceVolume(_key, _volume);
}

void AudioSource::SetPitch(float pitch) {
    _pitch = std::isnan(pitch) ? 1.0f : std::max(pitch, 0.0f);
}

// The clip is tested first because the inactive message reads its name.
bool AudioSource::CanPlay(const AudioClipPtr& clip, const char* what) const {
    if (!clip) {
        GetEngine().GetLog().Warning(
            fmt::format("Audio source on \"{}\": {} without a clip", Object().Name(), what));
        return false;
    }
    if (!IsActiveAndEnabled()) {
        GetEngine().GetLog().Warning(fmt::format("Audio source on \"{}\": cannot {} \"{}\" while inactive",
                                                 Object().Name(), what, clip->Name()));
        return false;
    }
    return true;
}

void AudioSource::Play() {
    if (!CanPlay(_clip, "play")) return;
    AudioSystem& system = System();
    if (_mainVoice) system.StopVoice(_mainVoice);
    if (!_key) _key = system.NewSourceKey();
    Voice v;
    v.clip = _clip;
    v.source = Object().Name();
    v.group = outputGroup;
    v.volume = _volume;
    v.pitch = _pitch;
    v.loop = loop;
    v.sourceKey = _key;
    _mainVoice = system.StartVoice(std::move(v));
}

void AudioSource::PlayOneShot(AudioClipPtr clip, float volumeScale) {
    if (!CanPlay(clip, "play a one-shot")) return;
    AudioSystem& system = System();
    if (!_key) _key = system.NewSourceKey();
    Voice v;
    v.clip = std::move(clip);
    v.source = Object().Name();
    v.group = outputGroup;
    // The scale has no upper limit: volume 0.5 with scale 3 gives 1.5. It is stored apart from the
    // product so that later volume changes can apply it again.
    v.volumeScale = std::isnan(volumeScale) ? 0.0f : std::max(volumeScale, 0.0f);
    v.volume = _volume * v.volumeScale;
    v.pitch = _pitch;
    v.oneShot = true;
    v.sourceKey = _key;
    system.StartVoice(std::move(v));
}

void AudioSource::Stop() {
    // Safe to repeat: when OnDestroy follows OnDisable, the second call finds no voices under the
    // key.
    _mainVoice = 0;
    if (_key) System().StopSource(_key);
}

bool AudioSource::IsPlaying() const {
    // The id stays set after a clip plays out, so the voice itself must be looked up. Ids count
    // upwards, so a stale one does not match a newer voice.
    return _mainVoice && System().FindVoice(_mainVoice);
}

float AudioSource::Time() const {
    const Voice* v = _mainVoice ? System().FindVoice(_mainVoice) : nullptr;
    return v ? v->time : 0.0f;
}

int AudioSource::VoiceCount() const {
    return _key ? System().VoiceCount(_key) : 0;
}

void AudioSource::OnEnable() {
    if (playOnEnable) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
}

} // namespace engine
