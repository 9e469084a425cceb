#pragma once
// The desktop sound output: an SDL2 audio device fed by an AudioMixdown on SDL's audio thread.
// The engine's calls arrive on the main thread and are handed over under a lock.
#include "engine/audio/AudioBackend.h"
#include "render/AudioMixdown.h"

#include <cstdint>
#include <memory>
#include <mutex>

namespace engine {
class Log;
}

namespace render {

class SdlAudio : public engine::AudioBackend {
  public:
    /// Opens the default device; without one, SDL's dummy driver (sound is mixed and
    /// dropped); without that either, nullptr (the engine stays on its silent null backend).
    /// Either fallback writes one line to the log.
    static std::unique_ptr<SdlAudio> Open(engine::Log& log);
    ~SdlAudio() override;

    void OnPlay(const engine::Voice& voice) override;
    void OnStop(engine::VoiceId voice) override;
    void OnVolume(engine::VoiceId voice, float gain) override;
    void OnMixerParameter(const std::string& name, float decibels) override;

    /// The driver in use ("pulseaudio", "alsa", "dummy", …).
    const char* Driver() const;
    /// Output frames mixed so far (tests: proof the device pulls).
    int64_t FramesMixed() const;
    int VoiceCount() const;

  private:
    SdlAudio() = default;
    static void Callback(void* self, uint8_t* stream, int bytes);

    uint32_t _device = 0;
    mutable std::mutex _lock;
    AudioMixdown _mixdown{48000};
    int64_t _framesMixed = 0;
};

} // namespace render
