/*
 * Checks that parsing a date text refuses days the calendar does not have.
 */
#include "engine/core/Clock.h"
#include "tests/CaseName.h"

#include <gtest/gtest.h>
#include <string>

using namespace engine;

namespace {

struct ParseCase {
    const char* text;
    bool valid;
};

class ClockParse : public ::testing::TestWithParam<ParseCase> {};

} // namespace

TEST_P(ClockParse, AcceptsOnlyRealDates) {
    EXPECT_EQ(Clock::Parse(GetParam().text).has_value(), GetParam().valid) << GetParam().text;
}

// February 29 needs a leap year: 2024 divides by 4 and 2000 by 400, while 1900 divides by 100 but
// not by 400.
INSTANTIATE_TEST_SUITE_P(
    Dates, ClockParse,
    ::testing::Values(ParseCase{"02/29/2024 10:00:00", true}, ParseCase{"02/29/2000 10:00:00", true},
                      ParseCase{"02/29/2023 10:00:00", false}, ParseCase{"02/29/1900 10:00:00", false},
                      ParseCase{"04/31/2024 10:00:00", false}, ParseCase{"12/31/2024 23:59:59", true}),
    [](const auto& info) { return casename::Text(info.param.text); });
