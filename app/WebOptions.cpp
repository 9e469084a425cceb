/*
 * Turns the query text of a page address into a WebOptions, or into nullopt with the first bad
 * value described in the caller's string. One pass cuts the text at each "&" and each item at its
 * first "=", and only then decodes the name and the value, so an escaped "%26" or "%3D" stays part
 * of its text. A repeated seed or demo takes its last value.
 */
#include "app/WebOptions.h"

#include <cctype>
#include <charconv>
#include <fmt/format.h>

namespace app {

namespace {

// Gives -1 for a character that is no hex digit; Decode tests for that before it joins two digits.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

/// "%41+b" as "A b"; a broken escape stays as it is written.
std::string Decode(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 &&
                   HexDigit(text[i + 2]) >= 0) {
            // For "%41" this is 4 * 16 + 1 = 65, the letter A.
            out += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace

std::optional<WebOptions> ParseWebOptions(std::string_view query, std::string& problem) {
    if (!query.empty() && query.front() == '?') query.remove_prefix(1);
    WebOptions options;
    while (!query.empty()) {
        const size_t end = query.find('&');
        const std::string_view item = query.substr(0, end);
        // The last item leaves an empty query, which ends the loop.
        query = end == std::string_view::npos ? std::string_view() : query.substr(end + 1);
        if (item.empty()) continue;
        const size_t equals = item.find('=');
        // Without "=", equals is npos and substr takes the whole item as the name.
        const std::string name = Decode(item.substr(0, equals));
        const bool hasValue = equals != std::string_view::npos;
        const std::string value = hasValue ? Decode(item.substr(equals + 1)) : std::string();
        if (name == "seed") {
            uint64_t seed = 0;
            const char* last = value.data() + value.size();
            const auto [at, error] = std::from_chars(value.data(), last, seed);
            // from_chars stops at the first non-digit, so "7x" fails on the end pointer; "-1" and
            // a number past 64 bits fail on the error code.
            if (value.empty() || error != std::errc() || at != last) {
                problem = fmt::format("the page option seed={} is not a whole number from 0 to {}", value,
                                      UINT64_MAX);
                return std::nullopt;
            }
            options.seed = seed;
        } else if (name == "demo") {
            // Both "demo" and "demo=" mean Greedy.
            options.demo = hasValue && !value.empty() ? ParseCardPolicy(value) : CardPolicy::Greedy;
            if (!options.demo) {
                problem = fmt::format(
                    "the page option demo={} names no card policy (first, random or greedy)", value);
                return std::nullopt;
            }
        } else if (name == "fps") {
            // "fps=0" is refused, not read as off.
            if (hasValue && !value.empty() && value != "1") {
                problem = fmt::format("the page option fps takes no value, not \"{}\"", value);
                return std::nullopt;
            }
            options.showFrameTime = true;
        } else {
            options.ignored.push_back(name);
        }
    }
    return options;
}

} // namespace app
