#include "engine/text/NumberFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>

// std::to_chars with a precision rounds on the exact binary value and sends exact ties to the
// even digit, and it never looks at the C locale; everything below builds on that.

namespace engine {

namespace {

bool SpecialText(double value, std::string& text) {
    if (std::isnan(value)) {
        text = "NaN";
        return true;
    }
    if (std::isinf(value)) {
        text = value > 0 ? "Infinity" : "-Infinity";
        return true;
    }
    return false;
}

// Adds one to a string of decimal digits, growing it on a carry out of the first digit.
void IncrementDigits(std::string& digits) {
    for (size_t i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return;
        }
        digits[i] = '0';
    }
    digits.insert(digits.begin(), '1');
}

} // namespace

std::string FormatGeneral(double value, int significantDigits, const Culture& culture) {
    std::string text;
    if (SpecialText(value, text)) return text;
    if (value == 0.0) return "0";
    char buffer[64] = {};
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::general,
                                      std::clamp(significantDigits, 1, 17));
    text.assign(buffer, result.ptr);
    for (char& c : text) {
        if (c == 'e')
            c = 'E';
        else if (c == '.')
            c = culture.decimalSeparator;
    }
    return text;
}

std::string FormatFixed(double value, int decimals, const Culture& culture, Midpoint midpoint) {
    std::string text;
    if (SpecialText(value, text)) return text;
    decimals = std::clamp(decimals, 0, 20);

    // 15 significant digits as "-d.dddddddddddddde+XX".
    char buffer[64] = {};
    const auto result =
        std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::scientific, 14);
    const std::string_view scientific(buffer, static_cast<size_t>(result.ptr - buffer));
    const bool negative = scientific.front() == '-';
    const size_t marker = scientific.find('e');
    std::string digits;
    for (char c : scientific.substr(0, marker))
        if (c >= '0' && c <= '9') digits.push_back(c);
    std::string_view exponentText = scientific.substr(marker + 1);
    if (!exponentText.empty() && exponentText.front() == '+') exponentText.remove_prefix(1);
    int exponent = 0;
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);

    // digits[i] stands for 10^(exponent - i); keep those of 10^-decimals and above.
    const int keep = exponent + 1 + decimals;
    std::string kept;
    bool roundUp = false;
    if (keep >= static_cast<int>(digits.size())) {
        kept = digits + std::string(static_cast<size_t>(keep) - digits.size(), '0');
    } else if (keep >= 0) {
        kept = digits.substr(0, static_cast<size_t>(keep));
        const char next = digits[static_cast<size_t>(keep)];
        const bool restIsZero =
            digits.find_first_not_of('0', static_cast<size_t>(keep) + 1) == std::string::npos;
        if (midpoint == Midpoint::AwayFromZero) {
            roundUp = next >= '5';
        } else {
            const bool lastIsOdd = !kept.empty() && ((kept.back() - '0') % 2 == 1);
            roundUp = next > '5' || (next == '5' && (!restIsZero || lastIsOdd));
        }
    }
    if (roundUp) IncrementDigits(kept);
    if (kept.size() < static_cast<size_t>(decimals) + 1)
        kept.insert(0, static_cast<size_t>(decimals) + 1 - kept.size(), '0');

    const size_t integerLength = kept.size() - static_cast<size_t>(decimals);
    std::string integerPart = kept.substr(0, integerLength);
    const size_t firstNonZero = integerPart.find_first_not_of('0');
    integerPart = firstNonZero == std::string::npos ? "0" : integerPart.substr(firstNonZero);
    const bool isZero = kept.find_first_not_of('0') == std::string::npos;

    if (negative && !isZero) text.push_back('-');
    text += integerPart;
    if (decimals > 0) {
        text.push_back(culture.decimalSeparator);
        text += kept.substr(integerLength);
    }
    return text;
}

double RoundHalfEven(double value, int decimals) {
    if (!std::isfinite(value) || std::fabs(value) >= 4503599627370496.0)
        return value; // 2^52: no fraction left
    // A value below 2^52 has at most 16 integer digits, so the fixed text fits easily.
    char buffer[64] = {};
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed,
                                      std::clamp(decimals, 0, 20));
    double rounded = 0.0;
    std::from_chars(buffer, result.ptr, rounded);
    return rounded;
}

} // namespace engine
