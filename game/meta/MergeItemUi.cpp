/*
 * Shows a drill tile and carries it through a drag. The drag only moves the picture; ownership
 * changes when a cell's CheckDrop calls SetCell, or when TryMerge handles a drop on another tile.
 * OnEndDrag then centres the tile in whichever cell it refers to, so a successful move and a snap
 * back share one path.
 */
#include "game/meta/MergeItemUi.h"

#include "engine/core/Engine.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/G.h"
#include "game/meta/DrillersMergeInventory.h"
#include "game/meta/MergeCell.h"
#include "game/meta/TrashCell.h"
#include "game/tutorial/TutorialManager.h"

#include <string>

namespace game {

namespace {

TrashCell* Trash() {
    return G::I && G::I->drillMergeInventory ? G::I->drillMergeInventory->trashCell : nullptr;
}

} // namespace

// Sets only the tile's side of the link; the caller must also register the tile with the cell.
// Centre runs before the canvas lookup because the search climbs through the parent it sets.
void MergeItemUi::Init(MergeCell& cell, int lvl) {
    _inventoryCell = &cell;
    _rectTransform = GetComponent<engine::RectTransform>();
    Centre();
    _canvas = Object().GetComponentInParent<engine::Canvas>();
    _canvasGroup = GetComponent<engine::CanvasGroup>();
    Lvl = lvl;
    UpdateItemTier();
    PopUp(POP_SCALE, 1.0f);
}

void MergeItemUi::UpdateItemTier() {
    const DrillersMergeInventory* inventory = G::I ? G::I->drillMergeInventory : nullptr;
    // The level indexes the presets directly. Outside 0 to the top level the previous icon stays,
    // while the label still shows the number.
    if (inventory && drillIconImage && Lvl >= 0 && Lvl <= inventory->TopLevel())
        drillIconImage->SetSprite(
            inventory->drillsConfig.drillersPresets[static_cast<size_t>(Lvl)].iconSprite);
    if (lvlText) lvlText->SetText(std::to_string(Lvl));
}

void MergeItemUi::AddLevel() {
    ++Lvl;
    UpdateItemTier();
}

void MergeItemUi::SetCell(MergeCell& cell) {
    _inventoryCell = &cell;
    Centre();
    TutorialManager::CompleteStep("SetDrill");
}

void MergeItemUi::Delete() {
    if (TrashCell* trash = Trash()) trash->ResetColor();
    // The cell is emptied only if it still holds this tile; by now it may hold another one.
    if (_inventoryCell && _inventoryCell->CurrentItem() == this) _inventoryCell->ClearCurrentItem();
    _inventoryCell = nullptr;
    GetEngine().GetScene().Destroy(Object());
}

void MergeItemUi::PopUp(float startValue, float endValue) {
    engine::Transform* target = &GetTransform();
    GetEngine().Tweens().Scale(*target, startValue, GROW_SECONDS).OnComplete([target, endValue] {
        target->Object().GetEngine().Tweens().Scale(*target, endValue, RETURN_SECONDS);
    });
}

void MergeItemUi::Centre() {
    // A tile without a cell, such as one just trashed, stays where it is.
    if (!_inventoryCell) return;
    GetTransform().SetParent(&_inventoryCell->GetTransform(), false);
    if (_rectTransform)
        _rectTransform->SetAnchoredPosition({0.0f, 0.0f});
    else
        GetTransform().SetLocalPosition(glm::vec3(0.0f));
}

void MergeItemUi::OnBeginDrag(engine::PointerEventData&) {
    // The cell goes last among its siblings, so the tile draws above the neighbouring cells;
    // the tile lets the pointer through, so the drop finds what lies under it.
    if (_inventoryCell) _inventoryCell->GetTransform().SetAsLastSibling();
    if (_canvasGroup) {
        _canvasGroup->SetBlocksRaycasts(false);
        _canvasGroup->SetAlpha(DRAG_ALPHA);
    }
    if (TrashCell* trash = Trash()) trash->OnDragChangeColor();
}

void MergeItemUi::OnDrag(engine::PointerEventData& data) {
    if (!_rectTransform) return;
    // The pointer's movement is divided by the canvas scale to keep the tile under the finger: at
    // scale 2, a delta of 10 moves it by 5. Without a canvas, or at scale 0, it moves one to one.
    const float scale = _canvas && _canvas->ScaleFactor() > 0.0f ? _canvas->ScaleFactor() : 1.0f;
    _rectTransform->SetAnchoredPosition(_rectTransform->AnchoredPosition() + data.delta / scale);
}

void MergeItemUi::OnEndDrag(engine::PointerEventData&) {
    // Back to the centre of whatever cell the tile belongs to now: an unhandled release
    // snaps it back.
    Centre();
    // Undoes OnBeginDrag; without it the tile would keep letting the pointer through and could not
    // be picked up again.
    if (_canvasGroup) {
        _canvasGroup->SetBlocksRaycasts(true);
        _canvasGroup->SetAlpha(1.0f);
    }
    if (TrashCell* trash = Trash()) trash->ResetColor();
}

void MergeItemUi::OnDrop(engine::PointerEventData& data) {
    MergeItemUi* dragged = data.dragged ? data.dragged->GetComponent<MergeItemUi>() : nullptr;
    // The dragged tile goes first and the one beneath second. A tile must not meet itself here,
    // since its equal level would count as a merge.
    if (dragged && dragged != this && G::I && G::I->drillMergeInventory)
        G::I->drillMergeInventory->TryMerge(*dragged, *this);
    if (TrashCell* trash = Trash()) trash->ResetColor();
}

} // namespace game
