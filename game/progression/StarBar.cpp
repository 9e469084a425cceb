/*
 * Maps a count of cards to star sprites; a negative count shows as 0.
 */
#include "game/progression/StarBar.h"

#include "engine/ui/Image.h"

#include <algorithm>

namespace game {

void StarBar::Set(int count) {
    if (starTiers.empty()) return;
    count = std::max(count, 0);
    const int last = static_cast<int>(starTiers.size()) - 1;
    for (size_t i = 0; i < stars.size(); ++i) {
        if (!stars[i]) continue;
        // Three stars at count 5: stars 0 and 1 take look 2, star 2 look 1.
        const int look = count / 3 + (static_cast<int>(i) < count % 3 ? 1 : 0);
        stars[i]->SetSprite(starTiers[static_cast<size_t>(std::min(look, last))]);
    }
}

} // namespace game
