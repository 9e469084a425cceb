#pragma once
// One weapon's card progress: copies collected toward the next level and the level they
// have raised. Every REQUIRED_COUNT copies make one level; a remainder of a whole level or
// more turns into further levels at once, each with its own level-up event, so Count is
// always below RequiredCount after AddCount.
#include "engine/core/Event.h"

namespace game {

struct WeaponConfig;

class WeaponCardData {
  public:
    static constexpr int REQUIRED_COUNT = 15;

    explicit WeaponCardData(const WeaponConfig& config) : Config(&config) {}

    const WeaponConfig* Config; ///< the weapon; lives as long as the scene's configs
    int Count = 0;              ///< copies toward the next level
    const int RequiredCount = REQUIRED_COUNT;
    int Level = 0;
    bool Locked = false;                      ///< the weapon's world has not been reached
    int WorldLevel = 0;                       ///< the weapon's unlock world, 0-based
    engine::Event<> OnChanged;                ///< after every AddCount, also the inner ones
    engine::Event<WeaponCardData&> OnLevelUp; ///< once per level gained

    /// Adds copies (0 turns a stored surplus into levels); raises OnLevelUp per level gained
    /// and OnChanged after every call, inner ones included.
    void AddCount(int count);
};

} // namespace game
