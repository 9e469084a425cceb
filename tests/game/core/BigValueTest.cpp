/*
 * Checks the number type behind the game's coins: a decimal mantissa with a 64-bit exponent, able
 * to go far past the range of a double. Tables cover the short text shown to the player and the
 * exact text written to saves, which Parse has to read back. Other tests cover arithmetic,
 * ordering, infinity and NaN, and the conversion to double at its limits. A recurring rule is that
 * whole balances stay whole, so subtraction and comparison must not let rounding crumbs decide
 * whether a price can be paid.
 */
#include "game/core/BigValue.h"
#include "tests/CaseName.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>

namespace game {
// Lives in the type's own namespace because GoogleTest finds it there by argument-dependent
// lookup; failures then print the mantissa and exponent in place of raw bytes.
void PrintTo(const BigValue& v, std::ostream* os) {
    *os << v.Mantissa() << "e" << v.Exponent();
}
} // namespace game

using namespace game;

namespace {

constexpr double NAN_VALUE = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();
// The largest finite exponent is one below this; the cases at the upper border therefore use
// MAX_EXPONENT - 1.
constexpr int64_t MAX_EXPONENT = std::numeric_limits<int64_t>::max();

// Equal within 15 significant digits (NaN matches NaN).
testing::AssertionResult SameValue(const BigValue& expected, const BigValue& actual) {
    // NaN equals nothing, itself included, so it needs its own check ahead of the comparison.
    if (expected.IsNaN() && actual.IsNaN()) return testing::AssertionSuccess();
    // Also settles equal infinities, whose difference would be NaN and fail the tolerance check
    // below.
    if (expected == actual) return testing::AssertionSuccess();
    const BigValue difference = expected - actual;
    // The tolerance is relative to the expected value: for an expected 10 it is 1e-13, and for an
    // expected zero it is zero.
    const BigValue scale = expected * BigValue(1e-14);
    const BigValue absDifference = difference < BigValue::Zero() ? -difference : difference;
    const BigValue absScale = scale < BigValue::Zero() ? -scale : scale;
    if (absDifference <= absScale) return testing::AssertionSuccess();
    return testing::AssertionFailure() << expected.Mantissa() << "e" << expected.Exponent() << " vs "
                                       << actual.Mantissa() << "e" << actual.Exponent();
}

struct DisplayCase {
    double value;
    const char* text;
};

class BigValueDisplay : public testing::TestWithParam<DisplayCase> {};

TEST_P(BigValueDisplay, ShortTextForThePlayer) {
    EXPECT_EQ(BigValue(GetParam().value).GetFormattedString(), GetParam().text);
}

// Values from a thousand up show three significant digits, so 12345 becomes 12.3K. The suffix
// follows the size before rounding: 999999 is still in the thousands, and 999.999 rounds to 1000K,
// not 1M. Halves go to the even neighbour, 2.5 to 2 and 3.5 to 4. T is the last suffix, and from
// 1e15 on the exponent is written out. A small negative such as -0.4 shows 0 without a sign.
INSTANTIATE_TEST_SUITE_P(
    Table, BigValueDisplay,
    testing::Values(DisplayCase{0, "0"}, DisplayCase{7, "7"}, DisplayCase{2.5, "2"}, DisplayCase{3.5, "4"},
                    DisplayCase{999, "999"}, DisplayCase{999.5, "999"}, // the mantissa is 9.99499…
                    DisplayCase{1000, "1K"}, DisplayCase{1500, "1.5K"}, DisplayCase{12345, "12.3K"},
                    DisplayCase{999999, "1000K"}, DisplayCase{1000000, "1M"}, DisplayCase{1234567, "1.23M"},
                    DisplayCase{123456789, "123M"}, DisplayCase{1e9, "1B"}, DisplayCase{4.567e13, "45.7T"},
                    DisplayCase{1.23e14, "123T"}, DisplayCase{1e15, "1e15"}, DisplayCase{1.5e15, "1.5e15"},
                    DisplayCase{1.23e18, "1.23e18"}, DisplayCase{-1500, "-1.5K"},
                    DisplayCase{0.5, "1"}, // 5 × 0.1f is slightly above one half
                    DisplayCase{0.05, "0"}, DisplayCase{0.001, "0"}, DisplayCase{0.009, "0"},
                    DisplayCase{-0.4, "0"}, DisplayCase{NAN_VALUE, "NaN"}, DisplayCase{-INF, "-Infinity"}),
    [](const auto& info) { return casename::Number(info.param.value); });

struct StorageCase {
    double mantissa;
    int64_t exponent;
    const char* text;
};

class BigValueStorage : public testing::TestWithParam<StorageCase> {};

TEST_P(BigValueStorage, WritesTheTextAndReadsItBack) {
    const BigValue value = BigValue::FromParts(GetParam().mantissa, GetParam().exponent);
    EXPECT_EQ(value.ToStorageString(), GetParam().text);
    // Reads the expected text and not the one just produced, so a fault in writing cannot hide one
    // in reading.
    const std::optional<BigValue> back = BigValue::Parse(GetParam().text);
    ASSERT_TRUE(back.has_value());
    // Compared with a tolerance because the text keeps 15 significant digits: 1.23456789012345678
    // is stored as 1.23456789012346.
    EXPECT_TRUE(SameValue(value, *back));
}

// Fifteen digits are still written plainly, while 1 with exponent 15 switches to 1E+15. The width
// of a negative exponent differs as well: -6 is written E-06 but -7 is written E-7.
INSTANTIATE_TEST_SUITE_P(
    Table, BigValueStorage,
    testing::Values(
        StorageCase{0, 0, "0"}, StorageCase{500, 0, "500"}, StorageCase{1500, 0, "1500"},
        StorageCase{-1500, 0, "-1500"}, StorageCase{123456789012345, 0, "123456789012345"},
        StorageCase{1.23456789012345678, 0, "1.23456789012346"}, StorageCase{1, 15, "1E+15"},
        StorageCase{1.5, 20, "1.5E+20"}, StorageCase{2.5, -6, "2.5E-06"}, StorageCase{1, 21, "1E+21"},
        StorageCase{1.5, 25, "1.5E+25"}, StorageCase{1, 400, "1E+400"}, StorageCase{1.5, 400, "1.5E+400"},
        StorageCase{2.5, -7, "2.5E-7"}, StorageCase{-7.25, -4000, "-7.25E-4000"},
        StorageCase{NAN_VALUE, 0, "NaN"}, StorageCase{INF, 0, "Infinity"}, StorageCase{-INF, 0, "-Infinity"},
        StorageCase{9.5, MAX_EXPONENT - 1, "9.5E+9223372036854775806"},
        // "10E+…" would read back as infinity on the last finite exponent
        StorageCase{9.9999999999999982, MAX_EXPONENT - 1, "9.99999999999999E+9223372036854775806"}),
    [](const auto& info) { return casename::Text(info.param.text); });

class BigValueParseRejects : public testing::TestWithParam<const char*> {};

TEST_P(BigValueParseRejects, TextThatIsNotANumber) {
    EXPECT_FALSE(BigValue::Parse(GetParam()).has_value());
}

// The spellings are strict: "NaN" and "Infinity" are read, "nan" and "inf" are not. Display texts
// such as "1.5K" and the decimal comma are refused too, so they cannot pass for saved values. The
// last two exponents lie one step outside the 64-bit range and make the text invalid instead of
// saturating.
INSTANTIATE_TEST_SUITE_P(Table, BigValueParseRejects,
                         testing::Values("", "   ", "abc", "1.5.2", "1e", "e5", "1e5.5", "1e5e3", "1,5",
                                         "1.5K", "nan", "inf", "Infinityx", "0x10", "- 1", "+-1", "1e+-5",
                                         ".", "1 000", "1E9223372036854775808", "1E-9223372036854775809"),
                         [](const auto& info) { return casename::Text(info.param); });

} // namespace

TEST(BigValue, ParseAcceptsPlainNumbersOfAnySize) {
    EXPECT_EQ(BigValue::Parse("0"), BigValue::Zero());
    EXPECT_EQ(BigValue::Parse(" 1500\n"), BigValue(1500));
    EXPECT_EQ(BigValue::Parse("+1.5e3"), BigValue(1500));
    EXPECT_EQ(BigValue::Parse(".5"), BigValue(0.5));
    EXPECT_EQ(BigValue::Parse("-0.000"), BigValue::Zero());
    // The mantissa is brought back below 10, which turns 15E+399 into 1.5 with exponent 400.
    EXPECT_EQ(BigValue::Parse("15E+399"), BigValue::FromParts(1.5, 400));
    // These two have more places than a double can cover, so the digits cannot simply be converted
    // through one. In the second, 400 zeros put the first digit at place 401 after the point,
    // hence the exponent -401.
    EXPECT_EQ(BigValue::Parse("1" + std::string(400, '0')), BigValue::FromParts(1, 400));
    EXPECT_EQ(BigValue::Parse("0." + std::string(400, '0') + "25"), BigValue::FromParts(2.5, -401));
    // Exponents past the 64-bit borders saturate the way arithmetic does.
    EXPECT_TRUE(BigValue::Parse("10E+9223372036854775807")->IsInfinity());
    // Moving 0.1 to a mantissa of 1 takes one more from the exponent, which ends in zero, just as
    // the 10 above goes over the top into infinity.
    EXPECT_EQ(BigValue::Parse("0.1E-9223372036854775807"), BigValue::Zero());
}

// A nonzero value keeps its mantissa's size from 1 up to but not including 10: 999.5 is 9.995 with
// exponent 2, and -0.00025 is -2.5 with exponent -4. Zero has the fixed form of mantissa 0 and
// exponent 0.
TEST(BigValue, NormalFormFromDoubles) {
    const BigValue v(999.5);
    EXPECT_EQ(v.Exponent(), 2);
    EXPECT_DOUBLE_EQ(v.Mantissa(), 9.995);
    EXPECT_EQ(BigValue(-0.00025).Exponent(), -4);
    EXPECT_EQ(BigValue(-0.00025).Mantissa(), -2.5);
    EXPECT_EQ(BigValue(std::numeric_limits<double>::denorm_min()).Exponent(), -324); // subnormals too
    EXPECT_EQ(BigValue(1e308).Exponent(), 308);
    const BigValue zero(-0.0);
    EXPECT_EQ(zero.Mantissa(), 0.0);
    EXPECT_EQ(zero.Exponent(), 0);
}

TEST(BigValue, ArithmeticAcrossMagnitudes) {
    EXPECT_EQ(BigValue(1500) + BigValue(2500), BigValue(4000));
    EXPECT_EQ(BigValue(1500) - BigValue(2500), BigValue(-1000));
    EXPECT_EQ(BigValue(1500) - BigValue(1500), BigValue::Zero());
    // Plain doubles leave about 5.6e-17 here; the subtraction has to drop such a remainder and
    // give exactly zero.
    EXPECT_EQ(BigValue(0.1) + BigValue(0.2) - BigValue(0.3), BigValue::Zero());
    EXPECT_EQ(BigValue(1e20) + BigValue(1), BigValue(1e20)); // far below the mantissa's digits
    EXPECT_TRUE(
        SameValue(BigValue::FromParts(1, 400) + BigValue::FromParts(5, 399), BigValue::FromParts(1.5, 400)));
    EXPECT_TRUE(SameValue(BigValue(250) * BigValue(0.04), BigValue(10)));
    // The mantissas multiply to 12 and the exponents add up to 400, which is normalised to 1.2
    // with exponent 401.
    EXPECT_TRUE(
        SameValue(BigValue::FromParts(3, 200) * BigValue::FromParts(4, 200), BigValue::FromParts(1.2, 401)));
    EXPECT_TRUE(SameValue(BigValue(1) / BigValue(8), BigValue(0.125)));
    // 1 / 4 is 0.25 with exponent 800, normalised to 2.5 with exponent 799.
    EXPECT_TRUE(
        SameValue(BigValue::FromParts(1, 400) / BigValue::FromParts(4, -400), BigValue::FromParts(2.5, 799)));
    BigValue price(100);
    for (int level = 0; level < 10; ++level)
        price *= BigValue(1.15f);
    // The expected value starts from the same float widened to double, so the gap between 1.15f
    // and 1.15 does not count as an error.
    EXPECT_NEAR(price.ToDouble(), 100.0 * std::pow(static_cast<double>(1.15f), 10), 1e-9);
}

// Balances are whole coins; what they show is what they pay. Each case: a - b is exactly the
// value made from the expected number (its storage text too), and the ordering is the one the
// shown numbers have.
struct CrumbCase {
    double a;
    double b;
    double difference;
};

class BigValueCrumbs : public testing::TestWithParam<CrumbCase> {};

// Mantissa and exponent are compared exactly, without SameValue, because a tolerance would accept
// the very remainders this test is about.
TEST_P(BigValueCrumbs, WholeBalancesStayWhole) {
    const CrumbCase c = GetParam();
    const BigValue difference = BigValue(c.a) - BigValue(c.b);
    EXPECT_EQ(difference.Mantissa(), BigValue(c.difference).Mantissa()) << c.a << " - " << c.b;
    EXPECT_EQ(difference.Exponent(), BigValue(c.difference).Exponent()) << c.a << " - " << c.b;
    EXPECT_EQ(difference.ToStorageString(), BigValue(c.difference).ToStorageString());
    // Adding the price back must cover the starting balance again, so nothing is lost between a
    // payment and its refund.
    EXPECT_EQ(difference + BigValue(c.b) >= BigValue(c.a), true);
    EXPECT_EQ(BigValue(c.a) >= BigValue(c.b), c.a >= c.b);
}

// Nearly equal operands are the hard cases, as their leading digits cancel and the rounding error
// moves up. In plain doubles 1013 - 1012.9 is not the double nearest to 0.1, yet here it must
// equal BigValue(0.1). The pair 80 and 128 covers a negative result.
INSTANTIATE_TEST_SUITE_P(Table, BigValueCrumbs,
                         testing::Values(CrumbCase{138, 128, 10}, CrumbCase{250, 150, 100},
                                         CrumbCase{1.1, 1.0, 0.1}, CrumbCase{1013, 1012.9, 0.1},
                                         CrumbCase{4567, 4499, 68}, CrumbCase{100000, 99999, 1},
                                         CrumbCase{1234567, 1234560, 7}, CrumbCase{152, 19, 133},
                                         CrumbCase{80, 128, -48}, CrumbCase{1e12 + 7, 1e12, 7}));

TEST(BigValue, ALongCareerOfPurchasesLeavesAWholeBalance) {
    // Pay in runs of odd amounts, buy at odd prices: the balance never leaves the whole numbers.
    BigValue balance;
    // Serves as the reference: sums of whole numbers this small are exact in a double.
    double exact = 0.0;
    for (int run = 0; run < 500; ++run) {
        balance += BigValue(137 + run % 23);
        exact += 137 + run % 23;
        const double price = 128 + run % 7;
        // Each run brings at least 137 and the dearest price is 134, so the purchase goes through
        // every time. The first run leaves 137 - 128 = 9.
        if (balance >= BigValue(price)) {
            balance -= BigValue(price);
            exact -= price;
        }
    }
    EXPECT_EQ(balance.ToStorageString(), BigValue(exact).ToStorageString());
    EXPECT_EQ(balance.ToDouble(), exact);
}

TEST(BigValue, CrumbsOfAnOlderSaveCompareAsTheShownValue) {
    // Short of 250 by 1e-12, a relative gap of 4e-15, which has to count as equal.
    const BigValue stored = BigValue::Parse("249.999999999999").value();
    EXPECT_EQ(stored.GetFormattedString(), "250");
    EXPECT_TRUE(stored >= BigValue(250)); // a 250-coin spin is paid
    EXPECT_EQ(stored - BigValue(250), BigValue::Zero());
    EXPECT_EQ((stored - BigValue(250)).ToStorageString(), "0");
    EXPECT_TRUE(BigValue::Parse("249.99").value() < BigValue(250)); // a real shortfall stays one
    EXPECT_TRUE(BigValue(999) < BigValue(1000));
    // The other side of the tolerance: one coin in 1e12 is a relative gap of 1e-12 and must still
    // be seen.
    EXPECT_TRUE(BigValue(1e12) < BigValue(1e12 + 1));
}

TEST(BigValue, SpecialValuesAndSaturation) {
    EXPECT_TRUE((BigValue(1) / BigValue::Zero()).IsInfinity());
    EXPECT_TRUE((BigValue::Zero() / BigValue::Zero()).IsNaN());
    EXPECT_TRUE((BigValue(INF) + BigValue(-INF)).IsNaN());
    EXPECT_TRUE((BigValue(INF) * BigValue::Zero()).IsNaN());
    // Infinity outweighs a finite value of any exponent, even one far beyond the range of a
    // double.
    EXPECT_EQ(BigValue(INF) - BigValue::FromParts(1, 5000), BigValue(INF));
    EXPECT_EQ(BigValue(5) / BigValue(INF), BigValue::Zero());
    const BigValue huge = BigValue::FromParts(5, MAX_EXPONENT - 1);
    // Ten times the value needs an exponent one above the last finite one, so the result saturates
    // to infinity instead of wrapping round.
    EXPECT_EQ((huge * BigValue(10)).ToStorageString(), "Infinity");
    EXPECT_EQ((-huge * huge).ToStorageString(), "-Infinity");
    // The first division still gives a nonzero value with an exponent near the lower border; the
    // second passes that border and ends in zero.
    EXPECT_EQ(BigValue(1) / huge / huge, BigValue::Zero());
}

TEST(BigValue, ComparisonsOrderNumericallyAndNaNComparesFalse) {
    // Must stay strictly ascending, because the loops take the order of the indices as the
    // expected order of the values.
    const BigValue values[] = {BigValue(-INF),   BigValue::FromParts(-1, 400),
                               BigValue(-1500),  BigValue(-1),
                               BigValue::Zero(), BigValue(0.001),
                               BigValue(1),      BigValue(999.5),
                               BigValue(1000),   BigValue::FromParts(1, 400),
                               BigValue(INF)};
    for (size_t i = 0; i < std::size(values); ++i) {
        for (size_t j = 0; j < std::size(values); ++j) {
            EXPECT_EQ(values[i] < values[j], i < j) << i << " " << j;
            EXPECT_EQ(values[i] >= values[j], i >= j) << i << " " << j;
        }
    }
    const BigValue nan(NAN_VALUE);
    // Each ordering operator has to be false for NaN, so none of them may be written as the
    // negation of another.
    EXPECT_FALSE(nan < BigValue(1) || nan > BigValue(1) || nan <= BigValue(1) || nan >= BigValue(1));
    EXPECT_FALSE(BigValue(1) <= nan || nan == nan);
}

TEST(BigValue, ToDoubleAtTheDoubleBorders) {
    EXPECT_EQ(BigValue(1500).ToDouble(), 1500.0);
    EXPECT_EQ(BigValue(2.5e-6).ToDouble(), 2.5e-6);
    EXPECT_EQ(BigValue::FromParts(1, 308).ToDouble(), 1e308);
    EXPECT_EQ(BigValue::FromParts(1, 309).ToDouble(), INF);
    EXPECT_EQ(BigValue::FromParts(-1, 309).ToDouble(), -INF);
    // The smallest positive double is about 4.9e-324, so 9e-324 still rounds to a subnormal, while
    // 9e-325 is less than half of it and becomes zero.
    EXPECT_GT(BigValue::FromParts(9, -324).ToDouble(), 0.0);
    EXPECT_EQ(BigValue::FromParts(9, -325).ToDouble(), 0.0);
    EXPECT_TRUE(std::isnan(BigValue(NAN_VALUE).ToDouble()));
}

// The culture replaces the decimal separator and leaves suffixes and exponents as they are; a text
// without a fraction, such as 999, does not change.
TEST(BigValue, DecimalCommaCultureShowsOnlyInDisplayTexts) {
    const engine::Culture comma = engine::Culture::DecimalComma();
    EXPECT_EQ(BigValue(1500).GetFormattedString(comma), "1,5K");
    EXPECT_EQ(BigValue(4.567e13).GetFormattedString(comma), "45,7T");
    EXPECT_EQ(BigValue(1.5e15).GetFormattedString(comma), "1,5e15");
    EXPECT_EQ(BigValue(999).GetFormattedString(comma), "999");
    // Storage takes no culture: whatever the player's setting, saves keep the point.
    EXPECT_EQ(BigValue(1.5).ToStorageString(), "1.5");
    EXPECT_EQ(BigValue::FromParts(1.5, 25).ToStorageString(), "1.5E+25");
    // A comma is refused outright, so a localised text cannot be misread as 1 or 15.
    EXPECT_EQ(BigValue::Parse("1,5"), std::nullopt);
}
