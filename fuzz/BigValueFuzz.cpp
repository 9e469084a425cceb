// Fuzzes BigValue's reader and the storage round trip. Every input is read as a text; when it
// parses, its storage text must parse again to the same value within 15 significant digits.
// The first 16 bytes are also taken as a raw mantissa and exponent, so that values no text
// produces (huge exponents, subnormal mantissas, saturated borders) go round the trip too.
#include "game/core/BigValue.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

using game::BigValue;

namespace {

[[noreturn]] void Fail(const char* what, const BigValue& value, const std::string& text) {
    std::fprintf(stderr, "BigValueFuzz: %s: mantissa %.17g exponent %lld text \"%s\"\n", what,
                 value.Mantissa(), static_cast<long long>(value.Exponent()), text.c_str());
    std::abort();
}

// Same value within 15 significant digits; rounding to 15 digits may carry into the exponent.
bool Close(const BigValue& a, const BigValue& b) {
    if (a.IsNaN() || b.IsNaN()) return a.IsNaN() && b.IsNaN();
    if (a.IsInfinity() || b.IsInfinity() || a.IsZero() || b.IsZero()) return a.Mantissa() == b.Mantissa();
    const int64_t gap = b.Exponent() - a.Exponent();
    if (gap == 0) return std::fabs(a.Mantissa() - b.Mantissa()) <= 1e-14;
    if (gap == 1) return std::fabs(a.Mantissa() - b.Mantissa() * 10.0) <= 1e-13;
    if (gap == -1) return std::fabs(a.Mantissa() * 10.0 - b.Mantissa()) <= 1e-13;
    return false;
}

void CheckRoundTrip(const BigValue& value) {
    const bool normal = value.IsNaN() || value.IsInfinity() || value.IsZero() ||
                        (std::fabs(value.Mantissa()) >= 1.0 && std::fabs(value.Mantissa()) < 10.0);
    if (!normal) Fail("not in normal form", value, "");
    const std::string stored = value.ToStorageString();
    const std::optional<BigValue> back = BigValue::Parse(stored);
    if (!back) Fail("storage text does not parse", value, stored);
    if (!Close(value, *back)) Fail("storage text reads back a different value", value, stored);
    // The display texts and conversions must cope with anything that parses.
    (void)value.GetFormattedString();
    (void)value.GetFormattedString(engine::Culture::DecimalComma());
    (void)value.ToDouble();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const std::optional<BigValue> parsed = BigValue::Parse(text)) CheckRoundTrip(*parsed);

    if (size >= 16) {
        double mantissa = 0.0;
        int64_t exponent = 0;
        std::memcpy(&mantissa, data, sizeof(mantissa));
        std::memcpy(&exponent, data + 8, sizeof(exponent));
        const BigValue value = BigValue::FromParts(mantissa, exponent);
        CheckRoundTrip(value);
        // Arithmetic on the pair must stay in normal form and never trap.
        const BigValue other = BigValue::FromParts(mantissa, -(exponent / 2));
        CheckRoundTrip(value + other);
        CheckRoundTrip(value - other);
        CheckRoundTrip(value * other);
        CheckRoundTrip(value / other);
    }
    return 0;
}
