#pragma once
// One cell of the drill screen: an inventory cell, a wagon's drill cell or the trash. It is a
// drop target for dragged tiles and refers to the tile it holds; the tile refers back.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {
class Image;
}

namespace game {

class MergeItemUi;

class MergeCell : public engine::Component, public engine::DropHandler {
  public:
    static constexpr float POP_SECONDS = 0.1f;
    static constexpr float DELETE_POP_SCALE = 1.2f;

    // Designer values, set by the scene.
    engine::Image* lockedImage = nullptr;
    bool isLocked = false; ///< takes no dropped tile and never receives a new drill
    bool isTrash = false;  ///< a tile placed here is destroyed at once

    /// Raised every time the cell's tile is set or cleared.
    engine::Event<> OnCellChanged;

    MergeItemUi* CurrentItem() const { return _currentItem; }
    bool IsLocked() const { return isLocked; }
    bool IsEmpty() const { return _currentItem == nullptr; }
    bool IsAvailable() const { return IsEmpty() && !isLocked; }

    /// A dragged tile released over the cell moves here when the cell is unlocked and empty.
    void OnDrop(engine::PointerEventData& data) override;
    /// Places the tile here: takes it, clears the cell it came from when asked, re-parents it,
    /// destroys it when this is the trash, and stores both cell lists.
    void CheckDrop(MergeItemUi& newItem, bool clearItemInLastCell);
    /// Clears the cell, pops it and destroys the tile.
    void DeleteItem(MergeItemUi& item);
    void SetItem(MergeItemUi& item);
    void ClearCurrentItem();
    /// Scales to startValue over 0.1 s, then to endValue over 0.1 s.
    void PopUp(float startValue, float endValue);
    /// Shows the lock picture exactly when the cell is locked.
    void CheckLock();
    void SetActiveLockedImage(bool state);

  private:
    MergeItemUi* _currentItem = nullptr;
};

} // namespace game
