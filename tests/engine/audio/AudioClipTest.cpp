/*
 * Checks that a clip knows its length before its samples exist, and that its render function runs
 * at most once. Lazy clips are built with a frame count, a channel count, a sample rate and a
 * function. The first call of Samples or Prepare runs that function, and its result is then fitted
 * to the promised size. Plain clips, bad formats and several threads asking at once are covered
 * too.
 */
#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using engine::AudioClip;

namespace {

struct LengthCase {
    const char* name;
    size_t frames;
    int channels;
    size_t rendered; // samples the render function returns
};

class LazyClipLength : public testing::TestWithParam<LengthCase> {};

} // namespace

// The length is promised before rendering: whatever render returns, the samples match it, so
// a voice timed by the promised length never reads past the samples.
TEST_P(LazyClipLength, SamplesMatchThePromisedLength) {
    const LengthCase& c = GetParam();
    const auto clip = AudioClip::CreateLazy("c", c.frames, c.channels, 44100,
                                            [&c] { return std::vector<float>(c.rendered, 0.5f); });
    EXPECT_EQ(clip->FrameCount(), c.frames);
    // The size is frames times channels, so StereoShort needs 50 * 2 = 100 samples. The assertion
    // ends the test on a mismatch, before the loop goes over the samples.
    ASSERT_EQ(clip->Samples().size(), c.frames * static_cast<size_t>(c.channels));
    EXPECT_EQ(clip->FrameCount(), c.frames);
    // Short renders 40 of 100 samples, so 40 to 99 must be zero. Long renders 250, and only its
    // first 100 are kept.
    for (size_t i = 0; i < clip->Samples().size(); ++i)
        EXPECT_EQ(clip->Samples()[i], i < c.rendered ? 0.5f : 0.0f) << "sample " << i;
}

INSTANTIATE_TEST_SUITE_P(AudioClip, LazyClipLength,
                         testing::Values(LengthCase{"Exact", 100, 1, 100}, LengthCase{"Short", 100, 1, 40},
                                         LengthCase{"Long", 100, 1, 250},
                                         LengthCase{"StereoShort", 50, 2, 30}, LengthCase{"Empty", 0, 1, 10}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AudioClip, LazyClipRendersOnceWhenFirstAskedFor) {
    int renders = 0;
    const auto clip = AudioClip::CreateLazy("lazy", 3, 1, 44100, [&renders] {
        ++renders;
        return std::vector<float>{0.1f, 0.2f, 0.3f};
    });
    EXPECT_FALSE(clip->IsRendered());
    EXPECT_EQ(renders, 0);
    EXPECT_FLOAT_EQ(clip->Length(), 3.0f / 44100.0f); // known without rendering
    EXPECT_EQ(renders, 0);
    EXPECT_EQ(clip->Samples(), (std::vector<float>{0.1f, 0.2f, 0.3f}));
    // The samples are there already, so this must not add a second render to the count below.
    clip->Prepare();
    EXPECT_EQ(clip->Samples().size(), 3u);
    EXPECT_TRUE(clip->IsRendered());
    EXPECT_EQ(renders, 1);
}

TEST(AudioClip, ClipOfSamplesIsRenderedFromTheStart) {
    const auto clip = AudioClip::Create("plain", {0.0f, 1.0f, 0.0f, -1.0f}, 2, 8000);
    EXPECT_TRUE(clip->IsRendered());
    // Four interleaved samples over two channels make two frames.
    EXPECT_EQ(clip->FrameCount(), 2u);
}

TEST(AudioClip, LazyClipRefusesWhatAPlainOneRefuses) {
    const auto render = [] { return std::vector<float>(4, 0.0f); };
    EXPECT_THROW(AudioClip("c", 4, 3, 44100, render), std::invalid_argument);
    EXPECT_THROW(AudioClip("c", 4, 1, 0, render), std::invalid_argument);
    EXPECT_THROW(AudioClip("c", 4, 1, 44100, nullptr), std::invalid_argument);
}

// A worker renders while other threads play: every thread sees the whole clip, rendered once.
TEST(AudioClip, ThreadsAskingAtOnceShareOneRender) {
    std::atomic<int> renders{0};
    const auto clip = AudioClip::CreateLazy("shared", 20000, 1, 44100, [&renders] {
        ++renders;
        std::vector<float> samples(20000);
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = static_cast<float>(i % 100) / 100.0f;
        return samples;
    });
    std::vector<std::thread> threads;
    // Each thread writes only its own element, so no lock is needed. The start value of -1 is one
    // the render never produces.
    std::vector<float> lastSample(4, -1.0f);
    for (size_t t = 0; t < lastSample.size(); ++t)
        threads.emplace_back([&clip, &lastSample, t] {
            if (t == 0) clip->Prepare();
            lastSample[t] = clip->Samples().back();
        });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(renders.load(), 1);
    for (float s : lastSample)
        EXPECT_FLOAT_EQ(s, 0.99f);
}
