/*
 * Keeps the boost charge and turns clicks into onBoostUse. ChangeProgress is the one place that
 * alters the progress, so charges, markers and fill stay in step.
 */
#include "game/train/BoostDrillButton.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace game {

void BoostDrillButton::OnCreate() {
    button = GetComponent<engine::Button>();
    if (!button) return;
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([this] { UseBoost(); });
}

void BoostDrillButton::OnStart() {
    // A run starts with a full bar.
    ChangeProgress(100.0f);
    _available = true;
}

void BoostDrillButton::ChangeProgress(float amount) {
    _progress = std::clamp(_progress + amount, 0.0f, MAX_PROGRESS);
    // A progress of 70 gives 2 charges, lighting segments 0 and 1.
    _charges = static_cast<int>(std::floor(_progress / CHARGE_COST));
    for (size_t i = 0; i < segments.size(); ++i)
        if (segments[i]) segments[i]->SetActive(static_cast<int>(i) < _charges);
    if (filler) filler->SetFillAmount(_progress / MAX_PROGRESS);
}

// This only reads _available; whoever runs the boost must block further presses through
// SetAvailable.
void BoostDrillButton::UseBoost() {
    if (_charges <= 0 || !_available) return;
    ChangeProgress(-CHARGE_COST);
    onBoostUse.Invoke();
}

} // namespace game
