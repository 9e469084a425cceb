#pragma once
// The number type of coins, gems and prices: a double mantissa and a 64-bit decimal exponent,
// so balances can grow far beyond any integer or double. A value is always kept in normal
// form: zero is 0 × 10^0, every other finite value has 1 <= |mantissa| < 10. Not-a-number and
// the two infinities are held as a NaN or infinite mantissa with exponent 0. The fields are
// private so that nothing can break the normal form the comparisons rely on.
//
// Display texts take the player's Culture as a parameter (callers pass the engine's
// GetCulture()); the overload without one uses the invariant culture. Storage texts never
// depend on a culture.
#include "engine/text/Culture.h"

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game {

class BigValue {
  public:
    constexpr BigValue() = default; ///< zero
    explicit BigValue(int value);
    /// NaN and infinities become the special values; 0 gives zero.
    explicit BigValue(double value);
    /// mantissa × 10^exponent, brought to normal form.
    static BigValue FromParts(double mantissa, int64_t exponent);

    static BigValue Zero() { return BigValue(); }
    static BigValue One() { return BigValue(1); }

    double Mantissa() const { return _mantissa; }
    int64_t Exponent() const { return _exponent; }
    bool IsNaN() const;
    bool IsInfinity() const;
    bool IsZero() const { return _mantissa == 0.0; }

    /// The nearest double: NaN stays NaN, exponents of 309 and above give ±infinity, exponents
    /// below -324 give 0.
    double ToDouble() const;

    /// Short text for the player: "999", "1.5K", "1.23M", "45.7T", "1.5e15".
    std::string GetFormattedString(const engine::Culture& culture) const;
    std::string GetFormattedString() const { return GetFormattedString(engine::Culture::Invariant()); }

    /// The text kept in saves ("1500", "1E+15", "1.5E+25", "2.5E-7", "NaN", "Infinity"); it keeps
    /// 15 significant digits and Parse reads it back.
    std::string ToStorageString() const;

    /// Reads a storage text or any plain decimal number ("12", "-0.5", "1.5E+400", "NaN",
    /// "Infinity"), ignoring surrounding white space. Returns nothing for a text that is not a
    /// number; callers decide what a damaged text means to them.
    static std::optional<BigValue> Parse(std::string_view text);

    /// Results are rounded to 15 significant digits (a sum to those of its larger operand), so
    /// whole numbers stay whole: 138 - 128 is exactly 10.
    BigValue operator-() const;
    friend BigValue operator+(const BigValue& a, const BigValue& b);
    friend BigValue operator-(const BigValue& a, const BigValue& b);
    friend BigValue operator*(const BigValue& a, const BigValue& b);
    friend BigValue operator/(const BigValue& a, const BigValue& b);
    BigValue& operator+=(const BigValue& other) { return *this = *this + other; }
    BigValue& operator-=(const BigValue& other) { return *this = *this - other; }
    BigValue& operator*=(const BigValue& other) { return *this = *this * other; }
    BigValue& operator/=(const BigValue& other) { return *this = *this / other; }

    /// Numeric order; values that differ only below their 13th significant digit are equal.
    /// Anything compared with NaN is unordered, so every comparison is false.
    std::partial_ordering operator<=>(const BigValue& other) const;
    bool operator==(const BigValue& other) const { return (*this <=> other) == 0; }

  private:
    friend struct BigValueAccess; // the normalisation in BigValue.cpp writes the fields
    double _mantissa = 0.0;
    int64_t _exponent = 0;
};

} // namespace game
