#pragma once
// A piece of sound as PCM samples, shared by pointer between sources and the backend (whose
// mixing thread may hold it while it plays).
//
// A clip may also be made from a way to render its samples, with its length known up front:
// then nothing is rendered until the samples are first asked for (Samples or Prepare), so a
// start that never plays a sound, or plays few, renders none or few. Rendering happens once,
// on whichever thread asks first; any other thread that asks meanwhile waits for it.
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
  public:
    /// Interleaved float samples in −1..1; channels is 1 (mono) or 2 (stereo), sampleRate in
    /// frames per second. Throws std::invalid_argument naming the clip otherwise.
    AudioClip(std::string name, std::vector<float> samples, int channels, int sampleRate);

    /// A clip of frameCount frames whose samples render() makes when they are first needed;
    /// what it returns is cut or padded with silence to that length. Throws as above.
    AudioClip(std::string name, size_t frameCount, int channels, int sampleRate,
              std::function<std::vector<float>()> render);

    static std::shared_ptr<const AudioClip> Create(std::string name, std::vector<float> samples, int channels,
                                                   int sampleRate);
    static std::shared_ptr<const AudioClip> CreateLazy(std::string name, size_t frameCount, int channels,
                                                       int sampleRate,
                                                       std::function<std::vector<float>()> render);
    /// A silent clip of the given length (tests, placeholders).
    static std::shared_ptr<const AudioClip> Silence(std::string name, float seconds, int sampleRate = 44100);

    const std::string& Name() const { return _name; }
    int Channels() const { return _channels; }
    int SampleRate() const { return _sampleRate; }
    /// Renders them first when they are not yet.
    const std::vector<float>& Samples() const {
        Prepare();
        return _samples;
    }
    /// Renders the samples now when they are not yet (a loader's worker thread, a backend
    /// before it hands the clip to its mixing thread).
    void Prepare() const {
        if (!_rendered.load(std::memory_order_acquire)) Render();
    }
    /// Whether the samples are there without rendering.
    bool IsRendered() const { return _rendered.load(std::memory_order_acquire); }
    /// Samples per channel (a trailing incomplete frame is ignored).
    size_t FrameCount() const { return _frames; }
    /// Seconds at pitch 1.
    float Length() const { return static_cast<float>(FrameCount()) / static_cast<float>(_sampleRate); }

  private:
    void Check() const;
    void Render() const;

    std::string _name;
    mutable std::vector<float> _samples;
    int _channels = 1;
    int _sampleRate = 44100;
    size_t _frames = 0;
    mutable std::function<std::vector<float>()> _render;
    mutable std::once_flag _once;
    mutable std::atomic<bool> _rendered{true};
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

} // namespace engine
