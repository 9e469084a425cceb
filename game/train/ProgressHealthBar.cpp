/*
 * Passes hit-point progress and visibility on to the attached bar, and does nothing while none is
 * set.
 */
#include "game/train/ProgressHealthBar.h"

#include "engine/core/GameObject.h"
#include "game/hud/ProgressBar.h"

namespace game {

void ProgressHealthBar::SetProgress(float current, float max, float duration) {
    if (bar) bar->SetProgress(current, max, duration);
}

void ProgressHealthBar::SetShown(bool shown) {
    if (bar) bar->Object().SetActive(shown);
}

} // namespace game
