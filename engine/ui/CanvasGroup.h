#pragma once
// Settings for a whole subtree of UI: its alpha multiplies down the tree (nested groups
// multiply), `interactable` off makes every button below unclickable, and `blocksRaycasts` off
// makes every graphic below transparent to the pointer, so presses and drops reach what lies
// underneath (a dragged tile turns it off to let the drop find the cell under it). Disabled
// groups and groups on inactive objects count for nothing.
#include "engine/core/Component.h"

namespace engine {

class CanvasGroup : public Component {
  public:
    /// 0..1; values outside are clamped.
    float Alpha() const { return _alpha; }
    void SetAlpha(float alpha) { _alpha = alpha < 0.0f ? 0.0f : (alpha > 1.0f ? 1.0f : alpha); }
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool blocks) { _blocksRaycasts = blocks; }

    /// The product of the alphas of every group on the object and above it.
    static float AlphaAt(const Transform& transform);
    /// False when a group on the object or above it is not interactable.
    static bool InteractableAt(const Transform& transform);
    /// False when a group on the object or above it does not block raycasts.
    static bool BlocksRaycastsAt(const Transform& transform);

  private:
    float _alpha = 1.0f;
    bool _interactable = true;
    bool _blocksRaycasts = true;
};

} // namespace engine
