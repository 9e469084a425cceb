#pragma once
// Readable names for the cases of parameterised tests. Test names take letters, digits and
// underscores only, so texts and numbers are spelt with those: "1.5e+15" is "1p5eplus15",
// "-2.5" is "minus2p5", "02/29/2024 10:00:00" is "02_29_2024_10_00_00".
#include <cctype>
#include <cstdio>
#include <string>
#include <string_view>

namespace casename {

inline std::string Text(std::string_view text) {
    if (text.empty()) return "Empty";
    std::string name;
    for (const char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c)))
            name += c;
        else if (c == '.')
            name += 'p';
        else if (c == '-')
            name += "minus";
        else if (c == '+')
            name += "plus";
        else if (c == ',')
            name += "comma";
        else
            name += '_';
    }
    return name;
}

inline std::string Number(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.9g", value);
    return Text(text);
}

} // namespace casename
