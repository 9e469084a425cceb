#pragma once
// Mixes the voices the engine's audio model starts into one stereo float stream: each voice
// is resampled to the output rate at its pitch, scaled by its gain (changes glide over a few
// milliseconds so volume fades do not click), summed, and clipped. A one-shot plays once and
// leaves; a looping voice wraps. Not thread-safe: the SDL backend calls it under its lock.
#include "engine/audio/AudioBackend.h"

#include <vector>

namespace render {

class AudioMixdown {
  public:
    explicit AudioMixdown(int outputRate) : _outputRate(outputRate) {}
    /// Frames per second of the output; applies to voices started afterwards.
    void SetOutputRate(int rate) { _outputRate = rate > 0 ? rate : _outputRate; }

    void Play(const engine::Voice& voice);
    void Stop(engine::VoiceId id);
    void SetGain(engine::VoiceId id, float gain);
    /// Writes frames × 2 interleaved samples (left, right), replacing what was there.
    void Mix(float* out, int frames);

    int VoiceCount() const { return static_cast<int>(_voices.size()); }
    /// Seconds into the clip of a voice, or −1 when it is not (or no longer) sounding.
    double Position(engine::VoiceId id) const;

  private:
    struct Playing {
        engine::VoiceId id = 0;
        engine::AudioClipPtr clip;
        double frame = 0.0; ///< position in the clip's frames
        double step = 1.0;  ///< clip frames per output frame
        float gain = 1.0f;
        float target = 1.0f;
        bool loop = false;
    };
    int _outputRate;
    std::vector<Playing> _voices;
};

} // namespace render
