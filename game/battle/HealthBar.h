#pragma once
// What a damageable object needs of the bar that shows its hit points: the bar's widget
// implements it (or is adapted to it) where the scene wires one in.

namespace game {

class HealthBar {
  public:
    virtual ~HealthBar() = default;
    /// Moves the bar to current / max over duration seconds of game time.
    virtual void SetProgress(float current, float max, float duration) = 0;
    virtual void SetShown(bool shown) = 0;
};

} // namespace game
