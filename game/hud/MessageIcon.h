#pragma once
// The icon a floating message may show beside its text, by kind.
#include <string>

namespace game {

enum class MessageIconType {
    None = 0,
    Gem = 1,
    Coin = 2,
};

struct MessageIcon {
    MessageIconType type = MessageIconType::None;
    std::string iconSprite; // empty: no icon
};

} // namespace game
