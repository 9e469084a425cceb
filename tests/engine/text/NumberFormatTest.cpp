/*
 * Checks number formatting and rounding through tables of input and exact expected result.
 * FormatGeneral is given a count of significant digits, while FormatFixed and RoundHalfEven are
 * given a count of decimals. The tables concentrate on ties, carries, negative zero and the limits
 * of double precision, where the two rounding paths differ: FormatFixed first reduces the value to
 * 15 significant digits, and RoundHalfEven works on the stored binary value. A last test repeats
 * some formats with a decimal comma.
 */
#include "engine/text/NumberFormat.h"
#include "tests/CaseName.h"

#include <gtest/gtest.h>
#include <limits>
#include <string>

using namespace engine;

namespace {

struct GeneralCase {
    double value;
    // The most significant digits to write; trailing zeros are dropped, so 12.0 with 7 digits
    // gives "12".
    int digits;
    const char* text;
};

class FormatGeneralTest : public testing::TestWithParam<GeneralCase> {};

TEST_P(FormatGeneralTest, WritesTheShortestTextOfTheGivenDigits) {
    EXPECT_EQ(FormatGeneral(GetParam().value, GetParam().digits), GetParam().text);
}

// In float, 0.15f * 100.0f is about 15.000001, which 7 digits bring back to "15"; likewise 0.1 +
// 0.2 becomes "0.3" at 15. A whole number with more digits than allowed switches to an exponent:
// 123456789012345 has 15 and stays plain, 1e15 has 16 and becomes "1E+15". On the small side
// 0.0001 stays plain while 2.5e-6 does not. Exponents carry a sign and at least two digits, and
// negative zero loses its sign.
INSTANTIATE_TEST_SUITE_P(
    Table, FormatGeneralTest,
    testing::Values(GeneralCase{12.0, 7, "12"}, GeneralCase{0.15f * 100.0f, 7, "15"},
                    GeneralCase{0.125f * 100.0f, 7, "12.5"}, GeneralCase{1.0 / 3.0, 7, "0.3333333"},
                    GeneralCase{1500.0, 15, "1500"}, GeneralCase{123456789012345.0, 15, "123456789012345"},
                    GeneralCase{1e15, 15, "1E+15"}, GeneralCase{1.5e20, 15, "1.5E+20"},
                    GeneralCase{2.5e-6, 15, "2.5E-06"}, GeneralCase{1e-4, 15, "0.0001"},
                    GeneralCase{1.5e300, 15, "1.5E+300"}, GeneralCase{0.1 + 0.2, 15, "0.3"},
                    GeneralCase{-1.5, 15, "-1.5"}, GeneralCase{-0.0, 15, "0"},
                    GeneralCase{std::numeric_limits<double>::quiet_NaN(), 15, "NaN"},
                    GeneralCase{std::numeric_limits<double>::infinity(), 15, "Infinity"},
                    GeneralCase{-std::numeric_limits<double>::infinity(), 15, "-Infinity"}),
    [](const auto& info) {
        // GoogleTest needs unique names, so two rows may not share both value and digits.
        return casename::Number(info.param.value) + "In" + std::to_string(info.param.digits) + "Digits";
    });

struct FixedCase {
    double value;
    int decimals;
    // Decides only exact ties: 2.5 goes to 2 under ToEven, and 12.5 goes to 13 under AwayFromZero.
    Midpoint midpoint;
    const char* text;
};

class FormatFixedTest : public testing::TestWithParam<FixedCase> {};

TEST_P(FormatFixedTest, RoundsToTheGivenDecimals) {
    EXPECT_EQ(FormatFixed(GetParam().value, GetParam().decimals, Culture::Invariant(), GetParam().midpoint),
              GetParam().text);
}

constexpr Midpoint AWAY = Midpoint::AwayFromZero;
constexpr Midpoint EVEN = Midpoint::ToEven;

// The double 0.15 lies slightly below 0.15, yet one decimal gives "0.2": rounding to 15 digits
// first restores the exact tie, which then goes away from zero. For the same reason
// 123456789012345.67 becomes 123456789012346 and its two decimals are plain zeros. Carries may
// lengthen the number, as 9.96 to "10.0", and a negative value that rounds to zero is written
// without a minus sign.
INSTANTIATE_TEST_SUITE_P(Table, FormatFixedTest,
                         testing::Values(FixedCase{0.4, 0, AWAY, "0"}, FixedCase{12.5, 0, AWAY, "13"},
                                         FixedCase{-12.5, 0, AWAY, "-13"}, FixedCase{2.5, 0, EVEN, "2"},
                                         FixedCase{3.5, 0, EVEN, "4"}, FixedCase{0.5, 0, EVEN, "0"},
                                         FixedCase{0.6, 0, AWAY, "1"}, FixedCase{0.15, 1, AWAY, "0.2"},
                                         FixedCase{3.0, 1, AWAY, "3.0"}, FixedCase{9.96, 1, AWAY, "10.0"},
                                         FixedCase{0.04, 1, AWAY, "0.0"}, FixedCase{-0.04, 1, AWAY, "0.0"},
                                         FixedCase{0.004, 1, AWAY, "0.0"},
                                         FixedCase{1e20, 0, AWAY, "100000000000000000000"},
                                         FixedCase{999.95, 1, AWAY, "1000.0"},
                                         // The 15th digit's own rounding: an exact tie goes to
                                         // the even digit before the decimals are cut.
                                         FixedCase{999999999999999.5, 0, EVEN, "1000000000000000"},
                                         FixedCase{999999999999998.5, 0, AWAY, "999999999999998"},
                                         FixedCase{123456789012345.67, 2, AWAY, "123456789012346.00"},
                                         FixedCase{0.1 + 0.2, 16, AWAY, "0.3000000000000000"},
                                         FixedCase{0.00001, 5, AWAY, "0.00001"},
                                         FixedCase{-0.0, 2, AWAY, "0.00"}),
                         [](const auto& info) {
                             return casename::Number(info.param.value) + "To" +
                                    std::to_string(info.param.decimals) +
                                    (info.param.midpoint == EVEN ? "HalfEven" : "HalfAway");
                         });

struct RoundCase {
    double value;
    int decimals;
    // Compared with EXPECT_EQ, so the result must be the very double that the literal denotes,
    // with no tolerance.
    double rounded;
};

class RoundHalfEvenTest : public testing::TestWithParam<RoundCase> {};

// No 15-digit step comes first here, so a decimal that merely looks like a tie is rounded by what
// is stored.
TEST_P(RoundHalfEvenTest, DecidesOnTheExactBinaryValue) {
    EXPECT_EQ(RoundHalfEven(GetParam().value, GetParam().decimals), GetParam().rounded);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RoundHalfEvenTest,
    testing::Values(RoundCase{9.995, 2, 9.99}, // stored as 9.99499…
                    RoundCase{0.125, 2, 0.12}, RoundCase{0.375, 2, 0.38}, RoundCase{1.2345, 2, 1.23},
                    RoundCase{9.99999, 2, 10.0}, RoundCase{2.5, 0, 2.0}, RoundCase{3.5, 0, 4.0},
                    RoundCase{-2.5, 0, -2.0}, RoundCase{0.50000001, 0, 1.0}, RoundCase{1e300, 2, 1e300}),
    [](const auto& info) {
        return casename::Number(info.param.value) + "To" + std::to_string(info.param.decimals);
    });

} // namespace

TEST(NumberFormat, DecimalCommaCultureChangesOnlyTheSeparator) {
    const Culture comma = Culture::DecimalComma();
    EXPECT_EQ(FormatGeneral(1.5, 15, comma), "1,5");
    EXPECT_EQ(FormatGeneral(2.5e-6, 15, comma), "2,5E-06");
    EXPECT_EQ(FormatGeneral(1234567.0, 15, comma), "1234567"); // no group separator
    // 1.25 is an exact tie, and the result shows that leaving out the midpoint argument rounds
    // away from zero; half-even would give "1,2".
    EXPECT_EQ(FormatFixed(1.25, 1, comma), "1,3");
    // With no decimals the separator disappears as well.
    EXPECT_EQ(FormatFixed(1.25, 0, comma), "1");
}
