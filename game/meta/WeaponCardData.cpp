#include "game/meta/WeaponCardData.h"

#include <climits>
#include <cstdint>

namespace game {

void WeaponCardData::AddCount(int count) {
    // The events come as a call per level would raise them (the innermost call's OnChanged,
    // then OnLevelUp and OnChanged once per level), but the levels are counted in one step:
    // a saved surplus of millions of copies must not take a call per level.
    const int64_t total = static_cast<int64_t>(Count) + count;
    int64_t levels = 0;
    if (total >= RequiredCount) {
        levels = total / RequiredCount;
        Count = static_cast<int>(total % RequiredCount);
    } else {
        Count = static_cast<int>(total);
    }
    const int64_t level = static_cast<int64_t>(Level) + levels;
    Level = level > INT_MAX ? INT_MAX : static_cast<int>(level);
    OnChanged.Invoke();
    for (int64_t i = 0; i < levels; ++i) {
        OnLevelUp.Invoke(*this);
        OnChanged.Invoke();
    }
}

} // namespace game
