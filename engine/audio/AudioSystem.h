#pragma once
// The audio model. It owns every voice (a source's clip or one of its one-shots) and its play
// head, and tells the backend what to start, stop and how loud to play; the null backend of
// headless runs and tests just records that, a desktop backend makes it heard.
//
// Without a sound card the model still knows what is playing: Update(), once per frame,
// advances every voice by the frame's real (unscaled) time × its pitch, wraps looping voices
// and drops non-looping ones that reached their clip's end, so IsPlaying() turns false when a
// clip is over. A voice does not advance in the frame it starts in (that frame's time passed
// before it began).
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioMixer.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Engine;
class NullAudioBackend;

class AudioSystem {
  public:
    explicit AudioSystem(Engine& engine);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    /// Advances the play heads; Engine::Frame calls it once per frame.
    void Update();

    AudioMixer& Mixer() { return _mixer; }
    const AudioMixer& Mixer() const { return _mixer; }

    AudioBackend& Backend() { return *_backend; }
    /// The backend in use when it is the null one (the default), else nullptr.
    NullAudioBackend* NullBackend();
    /// Replaces the backend (null for the default one). The new backend is told every mixer
    /// parameter and every voice still playing, so it can be attached at any time.
    void SetBackend(std::unique_ptr<AudioBackend> backend);

    /// Every voice sounding now, for backends that pull.
    const std::vector<Voice>& Voices() const { return _voices; }
    const Voice* FindVoice(VoiceId id) const;

    // Used by AudioSource.
    uint64_t NewSourceKey() { return ++_lastSourceKey; }
    VoiceId StartVoice(Voice voice);
    void StopVoice(VoiceId id);
    void StopSource(uint64_t sourceKey);
    /// Sets the volume of every voice of the source (× each voice's own scale).
    void SetSourceVolume(uint64_t sourceKey, float volume);
    int VoiceCount(uint64_t sourceKey) const;

  private:
    void OnMixerParameter(const std::string& name, float decibels);
    float GainOf(const Voice& voice) const;

    Engine& _engine;
    AudioMixer _mixer;
    std::unique_ptr<AudioBackend> _backend;
    std::vector<Voice> _voices;
    VoiceId _lastVoice = 0;
    uint64_t _lastSourceKey = 0;
};

} // namespace engine
