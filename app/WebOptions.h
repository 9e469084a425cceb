#pragma once
// The page's options, given in its address after the "?" ("?seed=7&demo=random&fps"): the
// browser's stand-in for the command line, for testing and for showing the game.
//   seed=N       the random seed (a whole number from 0 to 18446744073709551615)
//   demo[=NAME]  a bot plays the runs, choosing cards by first, random or greedy (the default)
//   fps          the frame-time label shows from the start (F3 still toggles it)
#include "app/CardPolicy.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

struct WebOptions {
    static constexpr uint64_t DEFAULT_SEED = 0x1B0Eu; // the desktop game's default seed
    uint64_t seed = DEFAULT_SEED;
    std::optional<CardPolicy> demo;
    bool showFrameTime = false;
    /// Names the page does not know (a link may carry others' options): left alone.
    std::vector<std::string> ignored;
};

/// The options of a query text (with or without its "?"; names and values as the address
/// gives them, percent-encoded). Nullopt with the problem named when an option's value is bad.
std::optional<WebOptions> ParseWebOptions(std::string_view query, std::string& problem);

} // namespace app
