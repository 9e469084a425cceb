#pragma once
// A piece of sound as PCM samples, shared by pointer between sources and the backend (whose
// mixing thread may hold it while it plays).
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
  public:
    /// Interleaved float samples in −1..1; channels is 1 (mono) or 2 (stereo), sampleRate in
    /// frames per second. Throws std::invalid_argument naming the clip otherwise.
    AudioClip(std::string name, std::vector<float> samples, int channels, int sampleRate);

    static std::shared_ptr<const AudioClip> Create(std::string name, std::vector<float> samples, int channels,
                                                   int sampleRate);
    /// A silent clip of the given length (tests, placeholders).
    static std::shared_ptr<const AudioClip> Silence(std::string name, float seconds, int sampleRate = 44100);

    const std::string& Name() const { return _name; }
    int Channels() const { return _channels; }
    int SampleRate() const { return _sampleRate; }
    const std::vector<float>& Samples() const { return _samples; }
    /// Samples per channel (a trailing incomplete frame is ignored).
    size_t FrameCount() const { return _samples.size() / static_cast<size_t>(_channels); }
    /// Seconds at pitch 1.
    float Length() const { return static_cast<float>(FrameCount()) / static_cast<float>(_sampleRate); }

  private:
    std::string _name;
    std::vector<float> _samples;
    int _channels = 1;
    int _sampleRate = 44100;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

} // namespace engine
