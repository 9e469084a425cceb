/*
 * Feeds clips of constant value into the mixer and reads back the interleaved stereo samples, so
 * that each expected output can be worked out by hand. Voices are started with Play, advanced by
 * the number of frames mixed, and changed or ended by their id. The tests cover length and pitch,
 * summing and clipping, looping, channels and gain fades. A last test runs real audio output in a
 * child process and judges it by the returned code.
 */
#include "render/AudioMixdown.h"
#include "tests/render/RenderChild.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

using namespace render;

namespace {

constexpr int RATE = 48000;

// A constant signal keeps its value when it is resampled, so rate and pitch change only its
// length. For stereo the right side is negated to tell the two sides apart.
engine::AudioClipPtr Constant(float value, int frames, int channels = 1, int rate = RATE) {
    std::vector<float> samples(static_cast<size_t>(frames * channels), value);
    if (channels == 2)
        for (size_t i = 1; i < samples.size(); i += 2)
            samples[i] = -value;
    return engine::AudioClip::Create("clip", std::move(samples), channels, rate);
}

engine::Voice MakeVoice(engine::VoiceId id, engine::AudioClipPtr clip, float gain = 1.0f, bool loop = false,
                        float pitch = 1.0f) {
    engine::Voice v;
    v.id = id;
    v.clip = std::move(clip);
    v.gain = gain;
    v.loop = loop;
    v.pitch = pitch;
    return v;
}

std::vector<float> Mix(AudioMixdown& m, int frames) {
    // Filled with 99, a value no correct mix gives, so that samples the mixer fails to write stand
    // out.
    std::vector<float> out(static_cast<size_t>(frames) * 2, 99.0f);
    m.Mix(out.data(), frames);
    return out;
}

struct LengthCase {
    const char* name;
    int clipFrames;
    int clipRate;
    float pitch;
    // Clip frames * output rate / (clip rate * pitch): 100 frames at half the rate last 200, at
    // double pitch 50.
    int expectedOutputFrames; ///< how long the one-shot sounds at the output rate
};

class OneShotLength : public testing::TestWithParam<LengthCase> {};

} // namespace

TEST_P(OneShotLength, SoundsForTheClipsDurationAtItsPitchThenLeaves) {
    const LengthCase& c = GetParam();
    AudioMixdown m(RATE);
    m.Play(MakeVoice(1, Constant(0.5f, c.clipFrames, 1, c.clipRate), 1.0f, false, c.pitch));
    // Mixes 50 frames past the end, so the silence after the clip and the removal of the voice are
    // both seen.
    const std::vector<float> out = Mix(m, c.expectedOutputFrames + 50);
    // The index is doubled to reach the left sample of a frame. The checks sit two frames before
    // the end and one past it, leaving room for rounding at the edge.
    EXPECT_NEAR(out[static_cast<size_t>(c.expectedOutputFrames - 2) * 2], 0.5f, 1e-5f) << "ended early";
    EXPECT_EQ(out[static_cast<size_t>(c.expectedOutputFrames + 1) * 2], 0.0f) << "ran past its end";
    EXPECT_EQ(m.VoiceCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Clips, OneShotLength,
                         testing::Values(LengthCase{"SameRate", 100, RATE, 1.0f, 100},
                                         LengthCase{"DoublePitch", 100, RATE, 2.0f, 50},
                                         LengthCase{"HalfRateClip", 100, RATE / 2, 1.0f, 200}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AudioMixdown, OneShotsOverlapAndTheSumIsClipped) {
    AudioMixdown m(RATE);
    m.Play(MakeVoice(1, Constant(0.25f, 1000)));
    m.Play(MakeVoice(2, Constant(0.25f, 1000), 0.5f));
    // 0.25 * 1 + 0.25 * 0.5 = 0.375.
    EXPECT_NEAR(Mix(m, 10)[0], 0.375f, 1e-6f);
    // Five more voices of 0.5 bring the sum to 2.875, which must come out as 1.
    for (engine::VoiceId id = 3; id < 8; ++id)
        m.Play(MakeVoice(id, Constant(0.5f, 1000)));
    EXPECT_EQ(Mix(m, 10)[0], 1.0f);
}

TEST(AudioMixdown, LoopingVoiceWrapsAndStopEndsIt) {
    AudioMixdown m(RATE);
    engine::Voice v = MakeVoice(7, Constant(0.5f, 100), 1.0f, true);
    v.time = 10.0f / RATE; // attached mid-play
    m.Play(v);
    Mix(m, 250);
    // Starting at frame 10, 250 more reach 260, which wraps to 60 in a clip of 100. Position is in
    // seconds, hence the factor.
    EXPECT_NEAR(m.Position(7) * RATE, 60.0, 1e-6);
    m.Stop(7);
    // -1 is the answer for a voice that is no longer playing.
    EXPECT_EQ(m.Position(7), -1.0);
    EXPECT_EQ(Mix(m, 4)[0], 0.0f);
}

TEST(AudioMixdown, StereoKeepsItsSidesAndMonoFeedsBoth) {
    AudioMixdown m(RATE);
    m.Play(MakeVoice(1, Constant(0.5f, 100, 2)));
    std::vector<float> out = Mix(m, 4);
    EXPECT_NEAR(out[0], 0.5f, 1e-6f);
    EXPECT_NEAR(out[1], -0.5f, 1e-6f);
    AudioMixdown mono(RATE);
    mono.Play(MakeVoice(1, Constant(0.5f, 100)));
    out = Mix(mono, 4);
    EXPECT_EQ(out[0], out[1]);
}

TEST(AudioMixdown, VolumeChangesGlideInsteadOfClicking) {
    AudioMixdown m(RATE);
    m.Play(MakeVoice(1, Constant(1.0f, RATE), 1.0f, true));
    // Lets the voice sound at full gain first, so the change below has a level to glide from.
    Mix(m, 16);
    m.SetGain(1, 0.0f);
    const std::vector<float> out = Mix(m, 512);
    EXPECT_GT(out[0], 0.99f) << "the gain jumped";
    // Left samples only: the fade may never rise, and must reach exactly 0 within 512 frames.
    for (size_t i = 2; i < out.size(); i += 2)
        EXPECT_LE(out[i], out[i - 2]);
    EXPECT_EQ(out[out.size() - 2], 0.0f) << "the fade never arrived";
}

TEST(SdlAudio, WithoutASoundCardFallsBackQuietlyAndStillPlays) {
    // Machines without sound hardware open SDL's dummy driver; with a card the clip plays.
    // Either way one clip is pulled through to its end.
    const int code = rendertest::RunInChild("audio");
    if (code == 5) GTEST_SKIP() << "no audio driver at all here, not even the dummy one";
    EXPECT_EQ(code, 0);
}
