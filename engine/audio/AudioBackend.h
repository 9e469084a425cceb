#pragma once
// What the engine tells a sound output. The AudioSystem owns the voices and their play heads;
// a backend only makes them heard. Every call comes from the engine's main thread; a backend
// that mixes on another thread copies what it needs (the clip pointer keeps the samples alive).
//
// A voice ends in one of two ways: explicitly (OnStop), or by itself when a non-looping clip
// has played to its end, in which case no OnStop is sent and the backend lets it run out.
#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <string>

namespace engine {

using VoiceId = uint64_t;

/// One sounding clip: the main clip of a source or one of its one-shots.
struct Voice {
    VoiceId id = 0;
    AudioClipPtr clip;
    std::string source;  ///< name of the source's object
    std::string group;   ///< mixer group; empty for none
    float volume = 1.0f; ///< the source's volume × the one-shot's scale, 0..1
    float gain = 1.0f;   ///< volume × the group's mixer gain: what the backend plays at
    float pitch = 1.0f;  ///< playback speed factor
    bool loop = false;
    bool oneShot = false;
    float time = 0.0f; ///< seconds into the clip
    // Bookkeeping of the AudioSystem.
    uint64_t sourceKey = 0;
    float volumeScale = 1.0f;
    int64_t startFrame = 0;
};

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    /// A voice starts from voice.time (0 unless the backend was attached mid-play).
    virtual void OnPlay(const Voice& voice) = 0;
    virtual void OnStop(VoiceId voice) = 0;
    /// The voice's effective gain changed (source volume or mixer).
    virtual void OnVolume(VoiceId voice, float gain) = 0;
    /// An exposed mixer parameter changed, in decibels. The gains already follow it; this is
    /// for backends that apply effects per parameter, and for logs.
    virtual void OnMixerParameter(const std::string& name, float decibels) = 0;
};

} // namespace engine
