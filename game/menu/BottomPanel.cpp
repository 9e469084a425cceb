/*
 * Slides the selector to a tab's position with a short tween and switches the bar between two
 * fixed heights at once; each action is skipped when its reference is unset.
 */
#include "game/menu/BottomPanel.h"

#include "engine/core/Engine.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/RectTransform.h"

namespace game {

void BottomPanel::SelectTab(engine::Transform& selectedTab) {
    if (!selectorImage) return;
    GetEngine().Tweens().MoveAxis(*selectorImage, 0, selectedTab.Position().x, SLIDE_SECONDS).SetRealTime();
}

void BottomPanel::Expand(bool expand) {
    if (!panelRect) return;
    panelRect->SetSizeDelta({panelRect->SizeDelta().x, expand ? EXPANDED_HEIGHT : COLLAPSED_HEIGHT});
}

} // namespace game
