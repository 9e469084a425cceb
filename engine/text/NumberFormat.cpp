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

    // 15 significant digits as "-d.dddddddddddddde+XX". The digits are worked on in place, in
    // fixed buffers: labels format numbers every frame.
    char buffer[64] = {};
    const auto result =
        std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::scientific, 14);
    const char* at = buffer;
    const bool negative = *at == '-';
    char digits[32] = {};
    int count = 0;
    for (; at < result.ptr && *at != 'e'; ++at)
        if (*at >= '0' && *at <= '9') digits[count++] = *at;
    if (at < result.ptr) ++at; // the 'e'
    if (at < result.ptr && *at == '+') ++at;
    int exponent = 0;
    std::from_chars(at, result.ptr, exponent);

    // digits[i] stands for 10^(exponent - i); keep those of 10^-decimals and above. At most
    // 309 integer digits and 20 decimals, one more for a carry.
    constexpr int ROOM = 352;
    char kept[ROOM];
    const int keep = std::min(exponent + 1 + decimals, ROOM - 2);
    int length = 0;
    bool roundUp = false;
    if (keep >= count) {
        std::copy(digits, digits + count, kept);
        std::fill(kept + count, kept + keep, '0');
        length = keep;
    } else if (keep >= 0) {
        std::copy(digits, digits + keep, kept);
        length = keep;
        const char next = digits[keep];
        const bool restIsZero = std::all_of(digits + keep + 1, digits + count, [](char c) { return c == '0'; });
        if (midpoint == Midpoint::AwayFromZero) {
            roundUp = next >= '5';
        } else {
            const bool lastIsOdd = length > 0 && ((kept[length - 1] - '0') % 2 == 1);
            roundUp = next > '5' || (next == '5' && (!restIsZero || lastIsOdd));
        }
    }
    if (roundUp) {
        int i = length - 1;
        for (; i >= 0 && kept[i] == '9'; --i)
            kept[i] = '0';
        if (i >= 0) {
            ++kept[i];
        } else { // a carry out of the first digit
            std::copy_backward(kept, kept + length, kept + length + 1);
            kept[0] = '1';
            ++length;
        }
    }
    if (length < decimals + 1) {
        const int pad = decimals + 1 - length;
        std::copy_backward(kept, kept + length, kept + length + pad);
        std::fill(kept, kept + pad, '0');
        length += pad;
    }

    const int integerLength = length - decimals;
    int firstNonZero = 0;
    while (firstNonZero < integerLength && kept[firstNonZero] == '0')
        ++firstNonZero;
    const bool isZero = std::all_of(kept, kept + length, [](char c) { return c == '0'; });

    text.reserve(static_cast<size_t>(length) + 2);
    if (negative && !isZero) text.push_back('-');
    if (firstNonZero == integerLength)
        text.push_back('0');
    else
        text.append(kept + firstNonZero, kept + integerLength);
    if (decimals > 0) {
        text.push_back(culture.decimalSeparator);
        text.append(kept + integerLength, kept + length);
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
