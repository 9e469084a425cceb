/*
 * Moves a tile into a cell and keeps both halves of the link in step: the cell's _currentItem and
 * the tile's own cell. OnDrop filters the release, then CheckDrop links the tile, empties the old
 * cell, destroys the tile if this is the trash, and finally saves.
 */
#include "game/meta/MergeCell.h"

#include "engine/core/Engine.h"
#include "engine/save/PrefsStore.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "game/core/G.h"
#include "game/core/SaveLoadSystem.h"
#include "game/meta/DrillersMergeInventory.h"
#include "game/meta/MergeItemUi.h"
#include "game/meta/TrashCell.h"

namespace game {

namespace {

void ResetTrashColor() {
    if (G::I && G::I->drillMergeInventory && G::I->drillMergeInventory->trashCell)
        G::I->drillMergeInventory->trashCell->ResetColor();
}

} // namespace

void MergeCell::OnDrop(engine::PointerEventData& data) {
    if (isLocked || !IsEmpty() || !data.dragged) return;
    MergeItemUi* tile = data.dragged->GetComponent<MergeItemUi>();
    if (!tile) return;
    tile->GetTransform().SetParent(&GetTransform(), false);
    tile->GetTransform().SetLocalPosition(glm::vec3(0.0f));
    CheckDrop(*tile, true);
}

void MergeCell::CheckDrop(MergeItemUi& newItem, bool clearItemInLastCell) {
    engine::PrefsBatch batch(GetEngine().Prefs()); // the cells and the tutorial's step: one commit
    SetItem(newItem);
    if (clearItemInLastCell) {
        // Read before SetCell below, which overwrites the tile's cell and would lose track of the
        // old one.
        MergeCell* last = newItem.GetCell();
        if (last && last != this) last->ClearCurrentItem();
    }
    newItem.SetCell(*this);
    if (isTrash) {
        DeleteItem(newItem);
        ResetTrashColor();
    }
    // Saving comes last, so the stored lists show the old cell emptied and no trashed tile.
    if (SaveLoadSystem* save = SaveLoadSystem::Instance()) save->SaveMergeCellsData();
}

void MergeCell::DeleteItem(MergeItemUi& item) {
    if (_currentItem == &item) ClearCurrentItem();
    PopUp(DELETE_POP_SCALE, 1.0f);
    // The tile forgets its cell before it is destroyed, so a late end of drag finds nothing to
    // centre on.
    item.ClearCurrentItemInLastCell();
    GetEngine().GetScene().Destroy(item.Object());
}

void MergeCell::SetItem(MergeItemUi& item) {
    _currentItem = &item;
    OnCellChanged.Invoke();
}

void MergeCell::ClearCurrentItem() {
    _currentItem = nullptr;
    OnCellChanged.Invoke();
}

void MergeCell::PopUp(float startValue, float endValue) {
    engine::Transform* target = &GetTransform();
    // The second tween starts from the first one's completion, so the two never compete for the
    // same scale.
    GetEngine().Tweens().Scale(*target, startValue, POP_SECONDS).OnComplete([target, endValue] {
        target->Object().GetEngine().Tweens().Scale(*target, endValue, POP_SECONDS);
    });
}

void MergeCell::CheckLock() {
    SetActiveLockedImage(isLocked);
}

void MergeCell::SetActiveLockedImage(bool state) {
    if (lockedImage) lockedImage->Object().SetActive(state);
}

} // namespace game
