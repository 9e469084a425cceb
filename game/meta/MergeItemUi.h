#pragma once
// One drill tile of the drill screen: shows its level's icon and number, is dragged between
// cells and is a drop target for another tile (merge or swap).
#include "engine/core/Component.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {
class Canvas;
class CanvasGroup;
class Image;
class RectTransform;
class Text;
} // namespace engine

namespace game {

class MergeCell;

class MergeItemUi : public engine::Component,
                    public engine::BeginDragHandler,
                    public engine::DragHandler,
                    public engine::EndDragHandler,
                    public engine::DropHandler {
  public:
    static constexpr float DRAG_ALPHA = 0.6f;
    static constexpr float GROW_SECONDS = 0.2f;
    static constexpr float RETURN_SECONDS = 0.1f;
    static constexpr float POP_SCALE = 1.3f;

    // Set by the tile's template.
    engine::Image* drillIconImage = nullptr;
    engine::Text* lvlText = nullptr;

    int Lvl = 1; ///< the drill level, 1 to the top level

    /// Joins the cell (parent, centred), takes the level, shows it and pops from 1.3 to 1.
    void Init(MergeCell& cell, int lvl);
    /// Icon and label of the current level.
    void UpdateItemTier();
    void AddLevel();
    /// Belongs to the cell from now on: re-parented to it and centred.
    void SetCell(MergeCell& cell);
    void ClearCurrentItemInLastCell() { _inventoryCell = nullptr; }
    MergeCell* GetCell() const { return _inventoryCell; }
    /// Resets the trash colour, leaves its cell and destroys the tile.
    void Delete();
    /// Scales to startValue over 0.2 s, then to endValue over 0.1 s.
    void PopUp(float startValue, float endValue);

    void OnBeginDrag(engine::PointerEventData& data) override;
    void OnDrag(engine::PointerEventData& data) override;
    void OnEndDrag(engine::PointerEventData& data) override;
    /// Another tile dropped on this one: merge or swap.
    void OnDrop(engine::PointerEventData& data) override;

  private:
    void Centre();

    MergeCell* _inventoryCell = nullptr;
    engine::RectTransform* _rectTransform = nullptr;
    engine::Canvas* _canvas = nullptr;
    engine::CanvasGroup* _canvasGroup = nullptr;
};

} // namespace game
