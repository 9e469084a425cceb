#include "engine/audio/AudioClip.h"

#include <cmath>
#include <fmt/format.h>
#include <stdexcept>

namespace engine {

AudioClip::AudioClip(std::string name, std::vector<float> samples, int channels, int sampleRate)
    : _name(std::move(name)), _samples(std::move(samples)), _channels(channels), _sampleRate(sampleRate) {
    if (channels != 1 && channels != 2)
        throw std::invalid_argument(
            fmt::format("audio clip \"{}\": {} channels, expected 1 or 2", _name, channels));
    if (sampleRate <= 0)
        throw std::invalid_argument(
            fmt::format("audio clip \"{}\": sample rate {} is not positive", _name, sampleRate));
}

std::shared_ptr<const AudioClip> AudioClip::Create(std::string name, std::vector<float> samples, int channels,
                                                   int sampleRate) {
    return std::make_shared<const AudioClip>(std::move(name), std::move(samples), channels, sampleRate);
}

std::shared_ptr<const AudioClip> AudioClip::Silence(std::string name, float seconds, int sampleRate) {
    const auto frames =
        static_cast<size_t>(std::lround(std::max(0.0f, seconds) * static_cast<float>(sampleRate)));
    return Create(std::move(name), std::vector<float>(frames, 0.0f), 1, sampleRate);
}

} // namespace engine
