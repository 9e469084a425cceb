/*
 * Mixes the playing voices into one interleaved stereo buffer. Play adds a voice with its own read
 * position, and Mix resamples it, adds it to the sum and moves the position on. Gain changes only
 * set a target that Mix glides towards, which avoids clicks. Voices that reach their end are
 * removed after mixing.
 */
#include "render/AudioMixdown.h"

#include <algorithm>
#include <cmath>

namespace render {

namespace {
// Gain moves at most this much per output frame: silence to full in about 5 ms at 48 kHz.
constexpr float GAIN_GLIDE = 1.0f / 256.0f;
} // namespace

void AudioMixdown::Play(const engine::Voice& v) {
    if (!v.clip || v.clip->FrameCount() == 0) return;
    Playing p;
    p.id = v.id;
    p.clip = v.clip;
    // Clip frames to advance per output frame: a 44100 Hz clip in a 48000 Hz output at pitch 1
    // moves 0.91875. A negative pitch counts as 0.
    p.step = static_cast<double>(v.clip->SampleRate()) / _outputRate * std::max(0.0f, v.pitch);
    p.frame = std::max(0.0, static_cast<double>(v.time) * v.clip->SampleRate());
    if (v.loop) p.frame = std::fmod(p.frame, static_cast<double>(v.clip->FrameCount()));
    // Gain and target start equal, so a new voice sounds at full strength at once, without a
    // glide.
    p.gain = p.target = std::clamp(v.gain, 0.0f, 4.0f);
    p.loop = v.loop;
    _voices.push_back(std::move(p));
}

void AudioMixdown::Stop(engine::VoiceId id) {
    std::erase_if(_voices, [id](const Playing& p) { return p.id == id; });
}

void AudioMixdown::SetGain(engine::VoiceId id, float gain) {
    for (Playing& p : _voices)
        if (p.id == id) p.target = std::clamp(gain, 0.0f, 4.0f);
}

// Seconds within the clip, not time since the start; −1 if no such voice is held.
double AudioMixdown::Position(engine::VoiceId id) const {
    for (const Playing& p : _voices)
        if (p.id == id) return p.frame / p.clip->SampleRate();
    return -1.0;
}

void AudioMixdown::Mix(float* out, int frames) {
    std::fill(out, out + static_cast<ptrdiff_t>(frames) * 2, 0.0f);
    for (Playing& p : _voices) {
        const std::vector<float>& s = p.clip->Samples();
        const auto length = static_cast<double>(p.clip->FrameCount());
        const int channels = p.clip->Channels();
        for (int i = 0; i < frames; ++i) {
            if (p.frame >= length) {
                if (!p.loop) break;
                p.frame = std::fmod(p.frame, length);
            }
            // Linear interpolation between neighbouring frames (the next one wraps when looping).
            const auto i0 = static_cast<size_t>(p.frame);
            size_t i1 = i0 + 1;
            // At the last frame a voice that does not loop interpolates with itself, which avoids
            // reading past the samples.
            if (i1 >= p.clip->FrameCount()) i1 = p.loop ? 0 : i0;
            const auto t = static_cast<float>(p.frame - static_cast<double>(i0));
            const auto at = [&](size_t frame, int channel) {
                return s[frame * static_cast<size_t>(channels) + static_cast<size_t>(channel)];
            };
            const float left = at(i0, 0) + (at(i1, 0) - at(i0, 0)) * t;
            const float right = channels == 2 ? at(i0, 1) + (at(i1, 1) - at(i0, 1)) * t : left;
            p.gain += std::clamp(p.target - p.gain, -GAIN_GLIDE, GAIN_GLIDE);
            out[i * 2] += left * p.gain;
            out[i * 2 + 1] += right * p.gain;
            p.frame += p.step;
        }
    }
    std::erase_if(_voices, [](const Playing& p) {
        return !p.loop && p.frame >= static_cast<double>(p.clip->FrameCount());
    });
    // Clamped only after all voices are summed, because several together can exceed the range.
    for (int i = 0; i < frames * 2; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

} // namespace render
