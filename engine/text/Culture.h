#pragma once
// How numbers are shown to the player. Storage texts never use it: they are always written
// with the invariant '.' decimal point.

namespace engine {

struct Culture {
    char decimalSeparator = '.';
    char groupSeparator = ',';

    static Culture Invariant() { return {}; }
    static Culture DecimalComma() { return {',', '.'}; }
};

} // namespace engine
