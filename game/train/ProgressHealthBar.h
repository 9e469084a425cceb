#pragma once
// The hit-point bar of a wagon: the shared progress bar, shown only while it matters.
#include "engine/core/Component.h"
#include "game/battle/HealthBar.h"

namespace game {

class ProgressBar;

class ProgressHealthBar : public engine::Component, public HealthBar {
  public:
    ProgressBar* bar = nullptr; // on this object or below it; its object is what shows and hides

    void SetProgress(float current, float max, float duration) override;
    void SetShown(bool shown) override;
};

} // namespace game
