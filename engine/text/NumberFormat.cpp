#include "engine/text/NumberFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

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

// The 15 significant digits of a, rounded on its exact binary value with an exact tie to the
// even digit (as std::to_chars does), and the power of ten of the first, for a from 1e-5 to
// below 1e15: there a × 10^(14 - exponent) is a 53-bit integer times at most 10^19, exact in
// 128 bits. False outside that range (and for 0), which std::to_chars handles instead.
bool FifteenDigits(double a, char digits[15], int& exponent) {
    if (!(a >= 1e-5 && a < 1e15)) return false;
    static constexpr uint64_t POWERS[20] = {1ull,
                                            10ull,
                                            100ull,
                                            1000ull,
                                            10000ull,
                                            100000ull,
                                            1000000ull,
                                            10000000ull,
                                            100000000ull,
                                            1000000000ull,
                                            10000000000ull,
                                            100000000000ull,
                                            1000000000000ull,
                                            10000000000000ull,
                                            100000000000000ull,
                                            1000000000000000ull,
                                            10000000000000000ull,
                                            100000000000000000ull,
                                            1000000000000000000ull,
                                            10000000000000000000ull};
    constexpr uint64_t LOWEST = 100000000000000ull; // 10^14, the smallest 15-digit number
    int binaryExponent = 0;
    const double fraction = std::frexp(a, &binaryExponent); // a = fraction × 2^binaryExponent
    const auto mantissa = static_cast<uint64_t>(std::ldexp(fraction, 53));
    const int shift = 53 - binaryExponent; // a = mantissa / 2^shift, shift from 4 to 70
    int e = static_cast<int>(std::floor(std::log10(a)));
    unsigned __int128 scaled = 0;
    uint64_t whole = 0;
    for (int tries = 0;; ++tries) {
        const int k = 14 - e;
        if (k < 0 || k > 19 || tries > 2) return false;
        scaled = static_cast<unsigned __int128>(mantissa) * POWERS[k];
        whole = static_cast<uint64_t>(scaled >> shift);
        if (whole >= 10 * LOWEST)
            ++e;
        else if (whole < LOWEST)
            --e;
        else
            break;
    }
    const unsigned __int128 rest = scaled & ((static_cast<unsigned __int128>(1) << shift) - 1);
    const unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
    if (rest > half || (rest == half && (whole & 1) == 1)) ++whole;
    if (whole == 10 * LOWEST) {
        whole = LOWEST;
        ++e;
    }
    for (int i = 14; i >= 0; --i) {
        digits[i] = static_cast<char>('0' + whole % 10);
        whole /= 10;
    }
    exponent = e;
    return true;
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

    // The value to 15 significant digits, worked on in place in fixed buffers: labels format
    // numbers every frame.
    const bool negative = std::signbit(value);
    char digits[32] = {};
    int count = 0;
    int exponent = 0;
    if (!FifteenDigits(std::fabs(value), digits, exponent)) {
        // "d.dddddddddddddde+XX"
        char buffer[64] = {};
        const auto result =
            std::to_chars(buffer, buffer + sizeof(buffer), std::fabs(value), std::chars_format::scientific, 14);
        const char* at = buffer;
        for (; at < result.ptr && *at != 'e'; ++at)
            if (*at >= '0' && *at <= '9') digits[count++] = *at;
        if (at < result.ptr) ++at; // the 'e'
        if (at < result.ptr && *at == '+') ++at;
        std::from_chars(at, result.ptr, exponent);
    } else {
        count = 15;
    }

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
