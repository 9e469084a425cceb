/*
 * Turns sound and track parameters into sample buffers. Render and RenderNote both go through
 * RenderClip, which steps a set of oscillators once per sample and applies the envelope and gain.
 * RenderTrack calls them for each voice, adds the clips into one looping buffer with MixLooped and
 * finally lowers the whole mix if it is too loud. Nothing is kept between calls: oscillators and
 * their random generators are built anew for every clip, so equal parameters give equal samples.
 */
#include "game/audio/SoundSynth.h"

#include "engine/core/Random.h"

#include <algorithm>
#include <cmath>
#include <numbers>

// Each clip is a main oscillator plus optional partials at fixed pitch ratios, summed with
// their gains normalised to one, shaped by a linear attack-decay-sustain-release envelope and
// scaled to the clip's gain. The pitch glides exponentially (equal musical steps per second).

namespace game {

namespace {

using content::Waveform;

constexpr float MIX_CEILING = 0.95f; // headroom for a track mix

struct Oscillator {
    Waveform waveform = Waveform::Sine;
    double ratio = 1.0;
    float gain = 1.0f;
    double phase = 0.0; // cycles, in [0, 1)
    float held = 0.0f;  // current noise value
    engine::Random random;

    // Returns the value at the current phase and then advances it, so a clip's first sample is
    // taken at phase 0. It must be called once per output sample, in order.
    float Next(double frequency) {
        float value = 0.0f;
        const float p = static_cast<float>(phase);
        switch (waveform) {
        case Waveform::Sine:
            value = std::sin(2.0f * std::numbers::pi_v<float> * p);
            break;
        case Waveform::Square:
            value = p < 0.5f ? 1.0f : -1.0f;
            break;
        case Waveform::Saw:
            value = 2.0f * p - 1.0f;
            break;
        case Waveform::Triangle: // starts at 0 like the sine
            value = p < 0.25f ? 4.0f * p : (p < 0.75f ? 2.0f - 4.0f * p : 4.0f * p - 4.0f);
            break;
        case Waveform::Noise:
            value = held;
            break;
        }
        // The phase accumulates instead of being computed from the time, so a gliding frequency
        // bends the wave without jumps.
        phase += frequency * ratio / SoundSynth::SAMPLE_RATE;
        if (phase >= 1.0) {
            // Subtracting the floor also covers steps longer than one cycle: 2.2 becomes 0.2.
            // Noise draws a new value only here, so its pitch sets how long each value is held: at
            // 4410 Hz, about 10 samples.
            phase -= std::floor(phase);
            if (waveform == Waveform::Noise) held = random.Range(-1.0f, 1.0f);
        }
        return value;
    }
};

// With attack 0.1, decay 0.1, sustain 0.5, release 0.2 and length 1, the level is 0.5 at 0.05 s,
// 0.75 at 0.15 s, 0.5 until 0.8 s and 0.25 at 0.9 s. A zero attack or decay is never divided by,
// because its branch cannot be entered.
float EnvelopeAt(const content::Envelope& e, double t, double length) {
    if (t < e.attack) return static_cast<float>(t / e.attack);
    if (t < e.attack + e.decay) return static_cast<float>(1.0 - (1.0 - e.sustain) * (t - e.attack) / e.decay);
    const double releaseStart = length - e.release;
    if (t < releaseStart) return e.sustain;
    return e.release > 0.0f ? static_cast<float>(e.sustain * std::max(0.0, length - t) / e.release) : 0.0f;
}

// At least one frame, since RenderClip divides by the count. FrameCount uses the same rounding and
// so agrees with Render.
size_t ClipFrames(double seconds) {
    return std::max<size_t>(1, static_cast<size_t>(std::lround(seconds * SoundSynth::SAMPLE_RATE)));
}

std::vector<float> RenderClip(const content::SynthConfig& synth, double startHz, double endHz,
                              double seconds) {
    const size_t count = ClipFrames(seconds);
    content::Envelope envelope = synth.envelope;
    const float envelopeSeconds = envelope.attack + envelope.decay + envelope.release;
    if (envelopeSeconds > seconds) {
        // All three times shrink by one factor and keep their proportions: 0.1, 0.1 and 0.2 s in a
        // 0.2 s note become 0.05, 0.05 and 0.1. Sustain is a level and stays.
        const float shrink = static_cast<float>(seconds) / envelopeSeconds;
        envelope.attack *= shrink;
        envelope.decay *= shrink;
        envelope.release *= shrink;
    }

    std::vector<Oscillator> oscillators;
    oscillators.push_back(
        Oscillator{synth.waveform, 1.0, 1.0f, 0.0, 0.0f, engine::Random(static_cast<uint64_t>(synth.seed))});
    for (size_t i = 0; i < synth.partials.size(); ++i) {
        const content::Partial& partial = synth.partials[i];
        // Each partial gets its own seed, so noise partials differ from each other: seed 2 gives
        // 63 and 64.
        oscillators.push_back(Oscillator{partial.waveform, partial.ratio, partial.gain, 0.0, 0.0f,
                                         engine::Random(static_cast<uint64_t>(synth.seed) * 31u + i + 1u)});
    }
    // Without a first draw, noise would stay at 0 until its phase first wraps.
    for (Oscillator& oscillator : oscillators)
        if (oscillator.waveform == Waveform::Noise) oscillator.held = oscillator.random.Range(-1.0f, 1.0f);
    float totalGain = 0.0f;
    for (const Oscillator& oscillator : oscillators)
        totalGain += oscillator.gain;
    // Gains of 1, 0.5 and 0.5 with a clip gain of 0.8 give 0.8 / 2 = 0.4, so oscillators peaking
    // together reach 0.8.
    const float scale = totalGain > 0.0f ? synth.gain / totalGain : 0.0f;

    std::vector<float> samples(count, 0.0f);
    // Exponential glide by a constant factor per sample.
    const double glide = std::pow(endHz / startHz, 1.0 / static_cast<double>(count));
    double frequency = startHz;
    for (size_t i = 0; i < count; ++i) {
        float value = 0.0f;
        for (Oscillator& oscillator : oscillators)
            value += oscillator.gain * oscillator.Next(frequency);
        const double t = static_cast<double>(i) / SoundSynth::SAMPLE_RATE;
        samples[i] = std::clamp(value * scale * EnvelopeAt(envelope, t, seconds), -1.0f, 1.0f);
        frequency *= glide;
    }
    return samples;
}

// Adds to what is already there. With a mix of 100 frames, an offset of 90 and a clip of 30, the
// last 20 samples land at 0 to 19.
void MixLooped(std::vector<float>& mix, const std::vector<float>& clip, size_t offset, float gain) {
    if (mix.empty()) return;
    for (size_t i = 0; i < clip.size(); ++i)
        mix[(offset + i) % mix.size()] += clip[i] * gain;
}

} // namespace

std::vector<float> SoundSynth::Render(const content::SynthConfig& synth) {
    return RenderClip(synth, synth.pitchStart, synth.pitchEnd, synth.duration);
}

std::vector<float> SoundSynth::RenderNote(const content::SynthConfig& synth, float frequency, float seconds) {
    // A synth sliding from 400 to 200 Hz has a ratio of 0.5, so a 440 Hz note ends at 220.
    const double slide = static_cast<double>(synth.pitchEnd) / synth.pitchStart;
    return RenderClip(synth, frequency, frequency * slide, seconds);
}

double SoundSynth::TrackSeconds(const content::MusicTrackConfig& track) {
    // 32 steps at tempo 120 with 4 steps per beat last 4 seconds.
    return static_cast<double>(track.steps) * 60.0 / track.tempo / track.stepsPerBeat;
}

size_t SoundSynth::FrameCount(const content::SynthConfig& synth) {
    return ClipFrames(synth.duration);
}

size_t SoundSynth::TrackFrameCount(const content::MusicTrackConfig& track) {
    return static_cast<size_t>(std::lround(TrackSeconds(track) * SAMPLE_RATE));
}

std::vector<float> SoundSynth::RenderTrack(const content::MusicTrackConfig& track,
                                           const std::map<std::string, content::SynthConfig>& instruments) {
    const double stepSeconds = 60.0 / track.tempo / track.stepsPerBeat;
    std::vector<float> mix(TrackFrameCount(track), 0.0f);
    // Offsets are rounded from the step's own time, so rounding errors do not add up: with steps
    // of 5088.46 samples, step 2 starts at 10177, not 10176.
    const auto stepOffset = [&](int step) {
        return static_cast<size_t>(std::lround(step * stepSeconds * SAMPLE_RATE));
    };
    for (const content::MusicVoice& voice : track.voices) {
        const auto instrument = instruments.find(voice.instrument);
        if (instrument == instruments.end()) continue; // the loader has checked every name
        const content::SynthConfig& synth = instrument->second;
        if (!voice.pattern.empty()) {
            // One rendering serves every hit of the voice. A voice with a pattern ignores its
            // notes.
            const std::vector<float> hit = Render(synth);
            for (int step = 0; step < track.steps; ++step)
                if (voice.pattern[static_cast<size_t>(step) % voice.pattern.size()] == 'x')
                    MixLooped(mix, hit, stepOffset(step), voice.gain);
            continue;
        }
        const size_t length = voice.notes.size();
        for (int step = 0; step < track.steps; ++step) {
            const std::string& token = voice.notes[static_cast<size_t>(step) % length];
            const std::optional<float> frequency = content::NoteFrequency(token);
            if (!frequency) continue; // a rest or a hold
            int held = 1;
            // A note followed by two "_" lasts three steps. Counting stops at the track's last
            // step, so a hold does not continue into the next loop.
            while (step + held < track.steps && voice.notes[static_cast<size_t>(step + held) % length] == "_")
                ++held;
            const std::vector<float> note =
                RenderNote(synth, *frequency, static_cast<float>(held * stepSeconds));
            MixLooped(mix, note, stepOffset(step), voice.gain);
        }
    }
    float peak = 0.0f;
    for (float sample : mix)
        peak = std::max(peak, std::fabs(sample));
    // One factor for all samples keeps the balance between voices: a peak of 1.9 halves
    // everything. Quieter mixes stay as they are.
    if (peak > MIX_CEILING)
        for (float& sample : mix)
            sample *= MIX_CEILING / peak;
    return mix;
}

} // namespace game
