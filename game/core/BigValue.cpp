#include "game/core/BigValue.h"

#include "engine/text/NumberFormat.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

// Arithmetic aligns the smaller operand to the larger one's exponent and renormalises; an
// operand more than 17 decimal places smaller cannot change a double mantissa and is dropped.
// Exponents are summed in 128 bits and saturate: reaching 2^63 - 1 is infinity, reaching
// -(2^63 - 1) is zero, the same borders the storage text uses.
//
// Every result of arithmetic is rounded to 15 significant digits, the digits the storage text
// keeps and the game relies on. Without that, the binary error of the mantissas shows up in
// differences: 1.38 - 1.28 is 0.0999999999999999, so 138 - 128 would be 9.99999999999999, and
// a balance worn down that way reads "250" while it cannot pay 250. Rounded, whole numbers of
// up to 15 digits stay whole, and their mantissa is the nearest double of the decimal one, the
// same a value made from that whole number has. Comparisons count values that differ only
// below the 13th significant digit (crumbs kept in older saves) as equal, and a sum of two
// such values is zero.

namespace game {

namespace {

using WideInt = __int128; // sums of two 64-bit exponents never overflow it

constexpr int64_t EXPONENT_LIMIT = std::numeric_limits<int64_t>::max();
constexpr int64_t ALIGN_LIMIT = 17; // decimal places a double mantissa can feel
// Values closer than this fraction of the larger one are equal; their difference is zero.
constexpr double EQUAL_TOLERANCE = 1e-13;
constexpr int KEPT_DIGITS = 15; // significant digits of an arithmetic result
constexpr int POW10_MIN = -323;
constexpr int POW10_MAX = 308;
// Display and storage texts switch to exponent forms at these exponents.
constexpr int64_t DISPLAY_E_FORM = 15;
constexpr int64_t STORAGE_PLAIN_MIN = -6;
constexpr int64_t STORAGE_PLAIN_MAX = 20;

constexpr double NOT_A_NUMBER = std::numeric_limits<double>::quiet_NaN();
constexpr double INFINITE = std::numeric_limits<double>::infinity();

// Correctly rounded powers of ten, read from their decimal texts once.
double Pow10(int k) {
    static const std::array<double, POW10_MAX - POW10_MIN + 1> table = [] {
        std::array<double, POW10_MAX - POW10_MIN + 1> t{};
        for (int i = POW10_MIN; i <= POW10_MAX; ++i) {
            const std::string text = "1e" + std::to_string(i);
            std::from_chars(text.data(), text.data() + text.size(), t[static_cast<size_t>(i - POW10_MIN)]);
        }
        return t;
    }();
    if (k > POW10_MAX) return INFINITE;
    if (k < POW10_MIN) return 0.0;
    return table[static_cast<size_t>(k - POW10_MIN)];
}

bool IsAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view TrimWhiteSpace(std::string_view text) {
    while (!text.empty() && IsWhiteSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsWhiteSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

struct Parts {
    double mantissa = 0.0;
    WideInt exponent = 0;
};

// A plain decimal number: optional sign, digits with an optional point, at least one digit.
// Read digit by digit so that no length or magnitude is out of reach.
std::optional<Parts> ParseDecimal(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    std::string digits;
    digits.reserve(text.size());
    bool seenPoint = false;
    size_t pointPosition = 0; // digits before the point
    for (char c : text) {
        if (IsAsciiDigit(c)) {
            digits.push_back(c);
        } else if (c == '.' && !seenPoint) {
            seenPoint = true;
            pointPosition = digits.size();
        } else {
            return std::nullopt;
        }
    }
    if (digits.empty()) return std::nullopt;
    if (!seenPoint) pointPosition = digits.size();
    const size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos) return Parts{};
    const size_t last = digits.find_last_not_of('0');
    // Digits beyond the exact decimal form of any double cannot move the nearest double.
    const size_t count = std::min<size_t>(last - first + 1, 800);
    std::string normal;
    normal.reserve(count + 1);
    normal.push_back(digits[first]);
    normal.push_back('.');
    normal.append(digits, first + 1, count - 1);
    double mantissa = 0.0;
    std::from_chars(normal.data(), normal.data() + normal.size(), mantissa);
    return Parts{negative ? -mantissa : mantissa,
                 static_cast<WideInt>(pointPosition) - static_cast<WideInt>(first) - 1};
}

// A signed 64-bit decimal integer with an optional "+" or "-".
std::optional<int64_t> ParseExponent(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    WideInt value = 0;
    for (char c : text) {
        if (!IsAsciiDigit(c)) return std::nullopt;
        value = value * 10 + (c - '0');
        if (value > static_cast<WideInt>(EXPONENT_LIMIT) + 1) return std::nullopt;
    }
    if (negative) value = -value;
    if (value > EXPONENT_LIMIT) return std::nullopt;
    return static_cast<int64_t>(value);
}

} // namespace

struct BigValueAccess {
    static BigValue Raw(double mantissa, int64_t exponent) {
        BigValue v;
        v._mantissa = mantissa;
        v._exponent = exponent;
        return v;
    }

    // Normal form from any double mantissa and a wide exponent.
    static BigValue Normalize(double mantissa, WideInt exponent) {
        if (std::isnan(mantissa)) return Raw(NOT_A_NUMBER, 0);
        if (std::isinf(mantissa)) return Raw(mantissa, 0);
        if (mantissa == 0.0) return Raw(0.0, 0);
        if (std::fabs(mantissa) <
            1e-300) { // subnormal: lift it first so the division below stays exact enough
            mantissa *= 1e300;
            exponent -= 300;
        }
        int shift = static_cast<int>(std::floor(std::log10(std::fabs(mantissa))));
        // Scale by an exact power of ten where one exists (up to 1e22): multiply for small
        // values, divide for large ones, so that 2.5e-6 becomes exactly 2.5.
        double m = mantissa;
        if (shift > 0)
            m = mantissa / Pow10(shift);
        else if (shift < 0)
            m = mantissa * Pow10(-shift);
        // log10 and the division may land one step off at a power of ten.
        while (std::fabs(m) >= 10.0) {
            m /= 10.0;
            ++shift;
        }
        while (std::fabs(m) < 1.0) {
            m *= 10.0;
            --shift;
        }
        const WideInt e = exponent + shift;
        if (e >= EXPONENT_LIMIT) return Raw(std::copysign(INFINITE, m), 0);
        if (e <= -EXPONENT_LIMIT) return Raw(0.0, 0);
        return Raw(m, static_cast<int64_t>(e));
    }

    // mantissa × 10^exponent (finite, |mantissa| below 100) rounded to `scale` decimal places
    // of the mantissa: the digits become a whole number, exact in a double, and one division by
    // an exact power of ten gives the nearest double of the decimal mantissa.
    static BigValue Rounded(double mantissa, WideInt exponent, int scale) {
        if (mantissa == 0.0 || !std::isfinite(mantissa)) return Normalize(mantissa, exponent);
        const double digits = std::nearbyint(mantissa * Pow10(scale));
        if (digits == 0.0) return Raw(0.0, 0);
        int places = static_cast<int>(std::floor(std::log10(std::fabs(digits))));
        if (std::fabs(digits) >= Pow10(places + 1)) ++places; // log10 one step off at a power of ten
        if (std::fabs(digits) < Pow10(places)) --places;
        return Normalize(digits / Pow10(places), exponent - scale + places);
    }

    // A product or quotient keeps KEPT_DIGITS significant digits of its own.
    static BigValue RoundedSignificant(double mantissa, WideInt exponent) {
        if (mantissa == 0.0 || !std::isfinite(mantissa)) return Normalize(mantissa, exponent);
        const int magnitude = static_cast<int>(std::floor(std::log10(std::fabs(mantissa))));
        return Rounded(mantissa, exponent, KEPT_DIGITS - 1 - magnitude);
    }
};

namespace {
BigValue Normalize(double mantissa, WideInt exponent) {
    return BigValueAccess::Normalize(mantissa, exponent);
}
} // namespace

BigValue::BigValue(int value) : BigValue(Normalize(static_cast<double>(value), 0)) {}

BigValue::BigValue(double value) : BigValue(Normalize(value, 0)) {}

BigValue BigValue::FromParts(double mantissa, int64_t exponent) {
    return Normalize(mantissa, exponent);
}

bool BigValue::IsNaN() const {
    return std::isnan(_mantissa);
}

bool BigValue::IsInfinity() const {
    return std::isinf(_mantissa);
}

double BigValue::ToDouble() const {
    if (!std::isfinite(_mantissa) || _mantissa == 0.0) return _mantissa;
    if (_exponent >= 309) return std::copysign(INFINITE, _mantissa);
    if (_exponent < -324) return 0.0;
    const int e = static_cast<int>(_exponent);
    if (e >= 0) return _mantissa * Pow10(e);
    // Dividing by an exact power of ten (up to 1e22) rounds once, which multiplying by an
    // inexact 1e-k would not.
    if (e >= -308) return _mantissa / Pow10(-e);
    return _mantissa / Pow10(-e - 16) / 1e16;
}

std::string BigValue::GetFormattedString(const engine::Culture& culture) const {
    if (!std::isfinite(_mantissa)) return engine::FormatGeneral(_mantissa, 15, culture);
    if (_mantissa == 0.0) return "0";
    const double m2 = engine::RoundHalfEven(_mantissa, 2);
    if (_exponent >= DISPLAY_E_FORM)
        return engine::FormatGeneral(m2, 15, culture) + "e" + std::to_string(_exponent);
    const char* suffix = _exponent >= 12  ? "T"
                         : _exponent >= 9 ? "B"
                         : _exponent >= 6 ? "M"
                         : _exponent >= 3 ? "K"
                                          : "";
    // Below 0.01 the remainder of the exponent wraps back to 0 and would show 0.001 as "1";
    // such a value rounds to a whole 0.
    if (_exponent <= -3) return "0";
    // The scale is a single-precision power of ten on purpose: 0.1f is slightly above a tenth,
    // which is why 0.5 shows as "1".
    const float scale = static_cast<float>(std::pow(10.0, static_cast<double>(_exponent % 3)));
    double shown = m2 * static_cast<double>(scale);
    if (_exponent <= 2) shown = engine::RoundHalfEven(shown, 0);
    if (shown == 0.0) shown = 0.0; // no "-0"
    return engine::FormatGeneral(shown, 15, culture) + suffix;
}

std::string BigValue::ToStorageString() const {
    const engine::Culture invariant = engine::Culture::Invariant();
    if (std::isnan(_mantissa)) return "NaN";
    if (_exponent >= EXPONENT_LIMIT) return _mantissa > 0 ? "Infinity" : "-Infinity";
    if (_mantissa == 0.0 || _exponent <= -EXPONENT_LIMIT) return "0";
    if (_exponent >= STORAGE_PLAIN_MIN && _exponent <= STORAGE_PLAIN_MAX)
        return engine::FormatGeneral(ToDouble(), 15, invariant);
    std::string mantissa = engine::FormatGeneral(_mantissa, 15, invariant);
    // Rounding to 15 digits may carry a mantissa of 9.999…9 up to "10"; on the largest finite
    // exponent that text would read back as infinity, so it keeps the largest 15-digit mantissa.
    if (_exponent == EXPONENT_LIMIT - 1 && (mantissa == "10" || mantissa == "-10"))
        mantissa = _mantissa > 0 ? "9.99999999999999" : "-9.99999999999999";
    return mantissa + "E" + (_exponent >= 0 ? "+" : "") + std::to_string(_exponent);
}

std::optional<BigValue> BigValue::Parse(std::string_view text) {
    text = TrimWhiteSpace(text);
    const size_t marker = text.find_first_of("eE");
    if (marker != std::string_view::npos) {
        const std::optional<Parts> mantissa = ParseDecimal(text.substr(0, marker));
        const std::optional<int64_t> exponent = ParseExponent(text.substr(marker + 1));
        if (!mantissa || !exponent) return std::nullopt;
        return Normalize(mantissa->mantissa, mantissa->exponent + *exponent);
    }
    if (text == "NaN") return Normalize(NOT_A_NUMBER, 0);
    if (text == "Infinity" || text == "+Infinity") return Normalize(INFINITE, 0);
    if (text == "-Infinity") return Normalize(-INFINITE, 0);
    const std::optional<Parts> number = ParseDecimal(text);
    if (!number) return std::nullopt;
    return Normalize(number->mantissa, number->exponent);
}

BigValue BigValue::operator-() const {
    return BigValueAccess::Raw(_mantissa == 0.0 ? 0.0 : -_mantissa, _exponent);
}

BigValue operator+(const BigValue& a, const BigValue& b) {
    if (!std::isfinite(a._mantissa) || !std::isfinite(b._mantissa)) {
        // NaN spreads; inf + -inf is NaN; an infinity swallows any finite value.
        const double x = std::isfinite(a._mantissa) ? 0.0 : a._mantissa;
        const double y = std::isfinite(b._mantissa) ? 0.0 : b._mantissa;
        return Normalize(x + y, 0);
    }
    if (a._mantissa == 0.0) return b;
    if (b._mantissa == 0.0) return a;
    const BigValue& large = a._exponent >= b._exponent ? a : b;
    const BigValue& small = a._exponent >= b._exponent ? b : a;
    if (small._exponent < large._exponent - ALIGN_LIMIT) return large;
    const int gap = static_cast<int>(large._exponent - small._exponent);
    const double sum = large._mantissa + small._mantissa / Pow10(gap);
    if (std::fabs(sum) < EQUAL_TOLERANCE * std::fabs(large._mantissa)) return BigValue::Zero();
    // A sum is as exact as the larger operand's 15 digits, wherever its own first digit lies.
    return BigValueAccess::Rounded(sum, large._exponent, KEPT_DIGITS - 1);
}

BigValue operator-(const BigValue& a, const BigValue& b) {
    return a + -b;
}

BigValue operator*(const BigValue& a, const BigValue& b) {
    if (!std::isfinite(a._mantissa) || !std::isfinite(b._mantissa) || a._mantissa == 0.0 ||
        b._mantissa == 0.0)
        return Normalize(a._mantissa * b._mantissa, 0); // IEEE rules: 0 × inf is NaN
    return BigValueAccess::RoundedSignificant(a._mantissa * b._mantissa, static_cast<WideInt>(a._exponent) + b._exponent);
}

BigValue operator/(const BigValue& a, const BigValue& b) {
    if (!std::isfinite(a._mantissa) || !std::isfinite(b._mantissa) || a._mantissa == 0.0 ||
        b._mantissa == 0.0)
        return Normalize(a._mantissa / b._mantissa, 0); // IEEE rules: x / 0 is ±inf, 0 / 0 is NaN
    return BigValueAccess::RoundedSignificant(a._mantissa / b._mantissa, static_cast<WideInt>(a._exponent) - b._exponent);
}

std::partial_ordering BigValue::operator<=>(const BigValue& other) const {
    if (std::isnan(_mantissa) || std::isnan(other._mantissa)) return std::partial_ordering::unordered;
    // An infinity outranks every finite value whatever its exponent.
    if (!std::isfinite(_mantissa) || !std::isfinite(other._mantissa)) return _mantissa <=> other._mantissa;
    const int sign = (_mantissa > 0) - (_mantissa < 0);
    const int otherSign = (other._mantissa > 0) - (other._mantissa < 0);
    if (sign != otherSign) return sign <=> otherSign;
    if (sign == 0) return std::partial_ordering::equivalent;
    // Exponents two or more apart order the values whatever the mantissas; one apart, a
    // mantissa near 10 may stand for the same value as one near 1 above it.
    const int64_t low = std::min(_exponent, other._exponent);
    if (std::max(_exponent, other._exponent) - low > 1)
        return sign > 0 ? _exponent <=> other._exponent : other._exponent <=> _exponent;
    const double x = _exponent > low ? _mantissa * 10.0 : _mantissa;
    const double y = other._exponent > low ? other._mantissa * 10.0 : other._mantissa;
    if (std::fabs(x - y) < EQUAL_TOLERANCE * std::max(std::fabs(x), std::fabs(y)))
        return std::partial_ordering::equivalent;
    return x <=> y;
}

} // namespace game
