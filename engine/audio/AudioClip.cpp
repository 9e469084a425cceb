/*
 * Builds sound clips either from finished samples or from a function that renders them on first
 * use. Both constructors run the same format check, so a clip that exists has a valid channel
 * count and rate. Rendering changes a const clip through its mutable members, which is why it goes
 * through a once flag and an atomic that Prepare reads first.
 */
#include "engine/audio/AudioClip.h"

#include <cmath>
#include <fmt/format.h>
#include <stdexcept>

namespace engine {

AudioClip::AudioClip(std::string name, std::vector<float> samples, int channels, int sampleRate)
    : _name(std::move(name)), _samples(std::move(samples)), _channels(channels), _sampleRate(sampleRate) {
    Check();
    // Must follow Check, which rules out a division by 0 channels. Five stereo samples give 2
    // frames.
    _frames = _samples.size() / static_cast<size_t>(_channels);
}

AudioClip::AudioClip(std::string name, size_t frameCount, int channels, int sampleRate,
                     std::function<std::vector<float>()> render)
    : _name(std::move(name)), _channels(channels), _sampleRate(sampleRate), _frames(frameCount),
      _render(std::move(render)), _rendered(false) {
    Check();
    if (!_render) throw std::invalid_argument(fmt::format("audio clip \"{}\": nothing to render it", _name));
}

void AudioClip::Check() const {
    if (_channels != 1 && _channels != 2)
        throw std::invalid_argument(
            fmt::format("audio clip \"{}\": {} channels, expected 1 or 2", _name, _channels));
    if (_sampleRate <= 0)
        throw std::invalid_argument(
            fmt::format("audio clip \"{}\": sample rate {} is not positive", _name, _sampleRate));
}

void AudioClip::Render() const {
    // If _render throws, the flag stays unset and _render is still in place, so the next caller
    // tries again.
    std::call_once(_once, [this] {
        std::vector<float> samples = _render();
        // The length was promised up front: whoever timed the clip by it must not read past it.
        samples.resize(_frames * static_cast<size_t>(_channels), 0.0f);
        _samples = std::move(samples);
        _render = nullptr;
        // Has to come last: a thread that sees true in Prepare skips the once flag and reads
        // _samples straight away.
        _rendered.store(true, std::memory_order_release);
    });
}

std::shared_ptr<const AudioClip> AudioClip::Create(std::string name, std::vector<float> samples, int channels,
                                                   int sampleRate) {
    return std::make_shared<const AudioClip>(std::move(name), std::move(samples), channels, sampleRate);
}

std::shared_ptr<const AudioClip> AudioClip::CreateLazy(std::string name, size_t frameCount, int channels,
                                                       int sampleRate,
                                                       std::function<std::vector<float>()> render) {
    return std::make_shared<const AudioClip>(std::move(name), frameCount, channels, sampleRate,
                                             std::move(render));
}

std::shared_ptr<const AudioClip> AudioClip::Silence(std::string name, float seconds, int sampleRate) {
    // A negative length counts as 0; half a second at 44100 gives 22050 frames.
    const auto frames =
        static_cast<size_t>(std::lround(std::max(0.0f, seconds) * static_cast<float>(sampleRate)));
    return Create(std::move(name), std::vector<float>(frames, 0.0f), 1, sampleRate);
}

} // namespace engine
