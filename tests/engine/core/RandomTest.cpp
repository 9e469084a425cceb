#include "engine/core/Random.h"
#include "tests/CaseName.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// With this seed the first draw is the very top of the generator's range.
constexpr uint64_t TOP_FIRST_SEED = 19333426;

struct FloatRange {
    float min, max;
};

class RandomTopEnd : public ::testing::TestWithParam<FloatRange> {};

} // namespace

// The top draw must land exactly on the upper bound, never a rounding step above it (a
// caller that floors a Range(0, n) into an index relies on it).
TEST_P(RandomTopEnd, FloatRangeTopDrawIsTheUpperBound) {
    const auto [min, max] = GetParam();
    Random top(TOP_FIRST_SEED);
    ASSERT_EQ(Random(TOP_FIRST_SEED).Value(), 1.0f);
    EXPECT_EQ(top.Range(min, max), max);
}

INSTANTIATE_TEST_SUITE_P(Bounds, RandomTopEnd,
                         ::testing::Values(FloatRange{-1.7f, 0.1f}, FloatRange{-2.2f, -0.3f},
                                           FloatRange{-0.1f, 0.2f}, FloatRange{-0.3f, 1.1f},
                                           FloatRange{0.0f, 3.0f}),
                         [](const auto& info) {
                             return "From" + casename::Number(info.param.min) + "To" +
                                    casename::Number(info.param.max);
                         });
