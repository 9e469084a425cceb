/*
 * Renders sound effects and music loops to sample vectors and measures them, without playing
 * anything. The helpers reduce a vector to a peak, a loudness or a count of sign changes, which
 * stand for level, silence and pitch. Some tests render small synthetic configs whose results can
 * be worked out by hand. Others render the shipped sounds config, loaded once and shared, to check
 * that each playable type has a usable clip and that the music stays within its limits.
 */
#include "game/audio/SoundSynth.h"

#include "game/audio/SoundType.h"
#include "tests/CaseName.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

using namespace game;
using content::Waveform;

namespace {

// The largest magnitude of either sign, or 0 for an empty vector.
float Peak(const std::vector<float>& samples) {
    float peak = 0.0f;
    for (float s : samples)
        peak = std::max(peak, std::fabs(s));
    return peak;
}

// Root mean square over the half-open range from begin to end, which must not be empty because the
// sum is divided by its length. Summing in double keeps rounding small over long loops.
float Rms(const std::vector<float>& samples, size_t begin, size_t end) {
    double sum = 0.0;
    for (size_t i = begin; i < end; ++i)
        sum += static_cast<double>(samples[i]) * samples[i];
    return static_cast<float>(std::sqrt(sum / static_cast<double>(end - begin)));
}

// Zero counts as positive, so passing through an exact zero is counted once: 0.2, 0, -0.1 gives
// one change.
int SignChanges(const std::vector<float>& samples, size_t begin, size_t end) {
    int changes = 0;
    for (size_t i = begin + 1; i < end; ++i)
        if ((samples[i - 1] < 0.0f) != (samples[i] < 0.0f)) ++changes;
    return changes;
}

// Constant pitch, and an envelope with no attack, decay or release and a sustain level of 1, so
// the gain of 0.5 holds from the first sample to the last.
content::SynthConfig Flat(Waveform waveform, float hz, float seconds) {
    content::SynthConfig synth;
    synth.waveform = waveform;
    synth.pitchStart = hz;
    synth.pitchEnd = hz;
    synth.duration = seconds;
    synth.gain = 0.5f;
    synth.envelope = {0.0f, 0.0f, 1.0f, 0.0f};
    return synth;
}

// The static local is loaded on the first call and shared by the tests after it, so the reference
// stays valid for the whole test program.
const content::SoundsConfig& Shipped() {
    static const content::SoundsLoadResult result = content::LoadSoundsConfig(
        content::DefaultContentDir() + "/" + content::SOUNDS_FILE, PlayableSoundTypeNames());
    if (!result.Ok()) ADD_FAILURE() << result.error->ToString();
    return *result.config;
}

class WaveformPitch : public testing::TestWithParam<Waveform> {};

TEST_P(WaveformPitch, CrossesZeroTwicePerCycleAtTheGivenGain) {
    const std::vector<float> samples = SoundSynth::Render(Flat(GetParam(), 441.0f, 0.5f));
    // 22050 samples for 0.5 s fixes the rate at 44100 per second, which is 100 samples for each
    // cycle at 441 Hz.
    ASSERT_EQ(samples.size(), 22050u);
    // 441 Hz for 0.5 s is 220.5 cycles, and two changes per cycle make 441. The slack of 2 allows
    // for crossings at the ends.
    EXPECT_NEAR(SignChanges(samples, 0, samples.size()), 441, 2);
    EXPECT_NEAR(Peak(samples), 0.5f, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Table, WaveformPitch,
                         testing::Values(Waveform::Sine, Waveform::Square, Waveform::Saw, Waveform::Triangle),
                         [](const auto& info) { return casename::Text(content::WaveformName(info.param)); });

} // namespace

TEST(SoundSynth, PitchSlidesFromStartToEnd) {
    content::SynthConfig synth = Flat(Waveform::Square, 200.0f, 1.0f);
    synth.pitchEnd = 800.0f;
    const std::vector<float> samples = SoundSynth::Render(synth);
    // The pitch grows fourfold in one second. At a steady ratio it stands at 4^0.05, about 1.07
    // times the start, in the middle of the first tenth, so about 43 changes are expected there.
    const size_t tenth = samples.size() / 10;
    // Square waves change sign exactly twice per cycle: 0.1 s near 200 Hz, then near 800 Hz.
    EXPECT_NEAR(SignChanges(samples, 0, tenth), 2 * 0.1 * 200 * 1.07, 4);
    // The mirror case: the middle of the last tenth lies at 800 / 1.07, about 748 Hz, which gives
    // about 150 changes.
    EXPECT_NEAR(SignChanges(samples, samples.size() - tenth, samples.size()), 2 * 0.1 * 800 / 1.07, 6);
}

TEST(SoundSynth, EnvelopeShapesTheLevel) {
    // A square wave has a constant magnitude, so every sample shows the envelope directly.
    content::SynthConfig synth = Flat(Waveform::Square, 100.0f, 1.0f);
    synth.gain = 1.0f;
    // In order: attack time, decay time, sustain level and release time. The level peaks at 0.1 s,
    // settles at 0.3 s and is released from 0.7 s, so that it ends with the clip at 1 s.
    synth.envelope = {0.1f, 0.2f, 0.5f, 0.3f};
    const std::vector<float> samples = SoundSynth::Render(synth);
    const auto at = [&](double t) {
        return std::fabs(samples[static_cast<size_t>(t * SoundSynth::SAMPLE_RATE)]);
    };
    EXPECT_NEAR(at(0.05), 0.5f, 0.01f); // half way up the attack
    EXPECT_NEAR(at(0.1), 1.0f, 0.01f);
    EXPECT_NEAR(at(0.2), 0.75f, 0.01f); // half way down the decay
    EXPECT_NEAR(at(0.5), 0.5f, 0.01f);  // sustain
    // Half way through the release, so half of the sustain level of 0.5 is left.
    EXPECT_NEAR(at(0.85), 0.25f, 0.01f);
    EXPECT_LT(std::fabs(samples.back()), 0.001f);
}

TEST(SoundSynth, EveryPlayableSoundTypeHasASaneClip) {
    const content::SoundsConfig& config = Shipped();
    std::set<std::string> covered;
    for (const content::SoundConfig& sound : config.sounds) {
        covered.insert(sound.type);
        const std::vector<float> clip = SoundSynth::Render(sound.synth);
        EXPECT_EQ(clip.size(),
                  static_cast<size_t>(std::lround(sound.synth.duration * SoundSynth::SAMPLE_RATE)));
        // Bounds of 0.02 s and 2 s, which is 882 to 88200 samples.
        EXPECT_GE(clip.size(), 0.02 * SoundSynth::SAMPLE_RATE) << sound.type;
        EXPECT_LE(clip.size(), 2.0 * SoundSynth::SAMPLE_RATE) << sound.type;
        EXPECT_GT(Peak(clip), 0.05f) << sound.type;
        EXPECT_LE(Peak(clip), 1.0f) << sound.type;
        EXPECT_LT(std::fabs(clip.back()), 0.02f) << sound.type << " ends with a click";
    }
    // The loop above sees only types that have a config entry, so a playable type without one is
    // found here.
    for (const std::string& name : PlayableSoundTypeNames())
        EXPECT_TRUE(covered.contains(name)) << name;
}

TEST(SoundSynth, ThreeMusicLoopsFillTheirLengthWithoutClipping) {
    const content::SoundsConfig& config = Shipped();
    // The first gameplay track is indexed below, so an empty list has to end the test here.
    ASSERT_FALSE(config.gameplayMusics.empty());
    for (const content::MusicTrackConfig* track :
         {&config.mainMenuMusic, &config.gameplayMusics[0], &config.bossMusic}) {
        const std::vector<float> loop = SoundSynth::RenderTrack(*track, config.instruments);
        // Fatal on failure, since the quarters measured below are cut from this length.
        ASSERT_EQ(loop.size(), static_cast<size_t>(
                                   std::lround(SoundSynth::TrackSeconds(*track) * SoundSynth::SAMPLE_RATE)));
        EXPECT_GE(SoundSynth::TrackSeconds(*track), 4.0);
        // The small extra term allows for float rounding at the 0.95 limit.
        EXPECT_LE(Peak(loop), 0.95f + 1e-6f);
        // Music all the way through: no quarter of the loop is silent.
        for (size_t q = 0; q < 4; ++q)
            EXPECT_GT(Rms(loop, q * loop.size() / 4, (q + 1) * loop.size() / 4), 0.02f) << q;
    }
}

TEST(SoundSynth, SameParametersGiveTheSameSamples) {
    const content::SoundsConfig& config = Shipped();
    // Compared sample for sample with no tolerance, so a render may not depend on state left by an
    // earlier one.
    for (const content::SoundConfig& sound : config.sounds)
        EXPECT_EQ(SoundSynth::Render(sound.synth), SoundSynth::Render(sound.synth)) << sound.type;
    EXPECT_EQ(SoundSynth::RenderTrack(config.bossMusic, config.instruments),
              SoundSynth::RenderTrack(config.bossMusic, config.instruments));
    content::SynthConfig noise = Flat(Waveform::Noise, 8000.0f, 0.1f);
    const std::vector<float> first = SoundSynth::Render(noise);
    // The seed is the only parameter that differs between the two renders.
    noise.seed = 2;
    EXPECT_NE(first, SoundSynth::Render(noise)); // the seed picks the noise
}
