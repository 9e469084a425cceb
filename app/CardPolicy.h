#pragma once
// How the demo player chooses a card from an offer.
#include <optional>
#include <string_view>

namespace app {

enum class CardPolicy {
    First,  ///< the leftmost card
    Random, ///< any card, uniformly
    Greedy, ///< the card that raises the train's damage per second the most (see CardGain)
};

/// "first", "random" or "greedy"; none for other names.
std::optional<CardPolicy> ParseCardPolicy(std::string_view name);
const char* CardPolicyName(CardPolicy policy);

} // namespace app
