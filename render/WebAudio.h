#pragma once
// The browser's sound output, the web build's counterpart of SdlAudio: the same AudioMixdown,
// mixed on the main thread a few buffers ahead and queued on one streaming OpenAL source
// (Emscripten's OpenAL plays through the page's Web Audio context). The browser keeps the
// sound off until the player's first tap or key; the game runs meanwhile.
#include "engine/audio/AudioBackend.h"
#include "render/AudioMixdown.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class Log;
}

namespace render {

class WebAudio : public engine::AudioBackend {
  public:
    static constexpr int BUFFER_FRAMES = 1024;
    static constexpr int BUFFERS = 4; ///< queued ahead: about 85 ms at 48 kHz

    /// Opens the browser's audio; nullptr with one log line when it has none.
    static std::unique_ptr<WebAudio> Open(engine::Log& log);
    ~WebAudio() override;

    /// Mixes and queues the buffers that have played since the last call; once a frame.
    void Pump();

    void OnPlay(const engine::Voice& voice) override { _mixdown.Play(voice); }
    void OnStop(engine::VoiceId voice) override { _mixdown.Stop(voice); }
    void OnVolume(engine::VoiceId voice, float gain) override { _mixdown.SetGain(voice, gain); }
    void OnMixerParameter(const std::string&, float) override {}

  private:
    WebAudio() = default;
    void Queue(unsigned buffer);

    void* _device = nullptr;
    void* _context = nullptr;
    unsigned _source = 0;
    std::array<unsigned, BUFFERS> _buffers{};
    int _rate = 48000;
    AudioMixdown _mixdown{48000};
    std::vector<float> _mixed;
    std::vector<int16_t> _samples;
};

} // namespace render
