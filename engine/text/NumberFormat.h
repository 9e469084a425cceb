#pragma once
// Number texts for the player and for storage. Every function works on the exact binary
// value of its argument and never depends on the C locale; the decimal separator comes from
// the Culture passed in (storage texts pass Culture::Invariant()).
#include "engine/text/Culture.h"

#include <string>

namespace engine {

/// How a value exactly halfway between two results is rounded.
enum class Midpoint {
    ToEven,       ///< 2.5 -> 2, 3.5 -> 4
    AwayFromZero, ///< 2.5 -> 3, -2.5 -> -3
};

/// The general format with at most `significantDigits` significant digits (1..17): no trailing
/// zeros, no group separators, the culture's decimal separator. Values of 10^significantDigits
/// and more, and below 1e-4, are written as mantissa, "E", sign and at least two exponent
/// digits ("1E+15", "2.5E-06"). The last digit is rounded on the exact value, an exact midpoint
/// to the even digit. NaN gives "NaN", infinities "Infinity" and "-Infinity"; a negative zero
/// is written "0".
std::string FormatGeneral(double value, int significantDigits, const Culture& culture = Culture::Invariant());

/// A fixed format with exactly `decimals` decimals (0 for "0", 1 for "0.0"), no group
/// separators. The value is first taken to 15 significant digits, so 0.15 (stored as
/// 0.1499999…) rounds to "0.2" as a reader expects; the midpoint rule then decides halves.
/// A result that rounds to zero is written without a minus sign.
std::string FormatFixed(double value, int decimals, const Culture& culture = Culture::Invariant(),
                        Midpoint midpoint = Midpoint::AwayFromZero);

/// The double nearest to `value` rounded to `decimals` decimals (0..20), decided on the exact
/// binary value with an exact midpoint going to the even neighbour: 9.995 (stored as 9.99499…)
/// gives 9.99, 0.125 gives 0.12. NaN and infinities pass through.
double RoundHalfEven(double value, int decimals);

} // namespace engine
