#pragma once
// The layout rectangle of a UI element.
//
// How it relates to the object's Transform: the Transform stays the one truth about where the
// element is. Its local position (x, y) is the element's pivot in the parent's local space,
// which for a parent RectTransform is measured from the parent's pivot; rotation and scale are
// the Transform's own and scale the element and its children (popups animate the Transform's
// local scale). The RectTransform adds what the Transform has no words for: anchors, pivot and
// size delta. The anchored position is a view of the Transform's local position:
//
//     anchor reference = parent rect min + (anchorMin + (anchorMax − anchorMin) × pivot) × parent size
//     anchoredPosition = local position (x, y) − anchor reference
//     size             = (anchorMax − anchorMin) × parent size + sizeDelta
//
// so moving the Transform (SetLocalPosition, SetPosition, SetParent keeping the world pose)
// and setting the anchored position are two ways to say the same thing. When a rect's size,
// anchors or pivot change (or a canvas follows a new screen size), every RectTransform below
// it keeps its anchored position and its Transform is moved to match, so children anchored to
// an edge stay on that edge. An element whose parent has no RectTransform lays out against
// an empty parent rect at the parent's origin (its size is its size delta). The local z is
// never touched.
//
// Units are canvas units (see Canvas.h); world corners are in the canvas's world space: screen
// pixels for a screen-space canvas, world units for a world-space one.
#include "engine/core/Component.h"
#include "engine/ui/UiRect.h"

#include <array>
#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <string>

namespace engine {

class Canvas;
class Scene;

class RectTransform : public Component {
  public:
    RectTransform() = default;
    ~RectTransform() override;
    RectTransform(const RectTransform&) = delete;
    RectTransform& operator=(const RectTransform&) = delete;

    /// Makes an object with a RectTransform, optionally under a parent.
    static RectTransform& Create(Scene& scene, std::string name, Transform* parent = nullptr);
    static RectTransform& Create(Scene& scene, std::string name, RectTransform& parent);

    /// Anchors as fractions of the parent rect (0, 0) lower left to (1, 1) upper right.
    glm::vec2 AnchorMin() const { return _anchorMin; }
    void SetAnchorMin(glm::vec2 anchor);
    glm::vec2 AnchorMax() const { return _anchorMax; }
    void SetAnchorMax(glm::vec2 anchor);
    void SetAnchors(glm::vec2 anchorMin, glm::vec2 anchorMax);
    /// The point the element is placed and scaled about, as a fraction of its own rect.
    glm::vec2 Pivot() const { return _pivot; }
    void SetPivot(glm::vec2 pivot);
    /// Pivot relative to the anchor reference point, canvas units.
    glm::vec2 AnchoredPosition() const;
    void SetAnchoredPosition(glm::vec2 position);
    /// Size minus the size of the anchor rect, canvas units (the plain size when both anchors meet).
    glm::vec2 SizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(glm::vec2 sizeDelta);
    /// Sets the size delta so that the rect gets this size with the current anchors.
    void SetSize(glm::vec2 size);
    /// What SetAnchors, SetPivot, SetSizeDelta and SetAnchoredPosition give in that order, in
    /// one step for a rect with no rect below it yet (a new element being laid out).
    void SetLayout(glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 sizeDelta,
                   glm::vec2 anchoredPosition);

    /// The rect in its own local space (relative to the pivot), canvas units.
    UiRect Rect() const;
    glm::vec2 Size() const;
    /// Corners in world space: lower left, upper left, upper right, lower right.
    std::array<glm::vec3, 4> WorldCorners() const;
    /// Size() for a parent rect of this size (zero when the parent has no rect), without the
    /// walk up the tree: for a walk down it that knows the parent's size already. Not for a
    /// screen-space root canvas, whose size is the screen's.
    glm::vec2 SizeIn(glm::vec2 parentSize) const {
        return (_anchorMax - _anchorMin) * parentSize + _sizeDelta;
    }
    /// WorldCorners() of the rect when its Size() is `size`.
    std::array<glm::vec3, 4> WorldCornersOfSize(glm::vec2 size) const;

    /// The parent's RectTransform, if the parent object has one.
    RectTransform* ParentRect() const;
    /// The root canvas above (or on) this element, if any.
    Canvas* RootCanvas() const;

    /// A screen point (pixels, origin lower left) in this rect's local space; none when the rect
    /// is seen edge-on, lies behind the camera, or sits on a world-space canvas without a camera.
    /// Elements outside any canvas take world units as screen pixels.
    std::optional<glm::vec2> ScreenToLocalPoint(glm::vec2 screen) const;
    /// A local point of this rect on the screen, pixels.
    std::optional<glm::vec2> LocalToScreenPoint(glm::vec2 local) const;
    /// Whether the screen point falls inside the rect.
    bool ContainsScreenPoint(glm::vec2 screen) const;

  private:
    friend class Canvas;
    /// Every cached size is stale from now on: for the rare changes that can alter sizes
    /// anywhere (a rect or a canvas destroyed, a canvas made, a render mode, a first layout).
    static void LayoutChanged();
    /// Whether the cached sizes from this rect up to the top of its layout still hold; a
    /// screen-space root canvas at the top is refreshed on the way, as every layout query does.
    bool SizeIsCurrent() const;
    glm::vec2 ComputeSize() const;
    glm::vec2 AnchorReference() const;
    glm::vec2 AnchorReferenceIn(const UiRect& parentRect) const {
        return parentRect.min + (_anchorMin + (_anchorMax - _anchorMin) * _pivot) * parentRect.Size();
    }
    /// Runs change() while every RectTransform in this subtree keeps its anchored position;
    /// `sizesChange` when it changes this rect's size (and so maybe its children's).
    void KeepAnchoredPositions(const std::function<void()>& change, bool sizesChange = true);
    void SetLocalXY(glm::vec2 xy);

    glm::vec2 _anchorMin{0.5f, 0.5f};
    glm::vec2 _anchorMax{0.5f, 0.5f};
    glm::vec2 _pivot{0.5f, 0.5f};
    glm::vec2 _sizeDelta{100.0f, 100.0f};
    // The size as last worked out, and what it was worked out from. It holds while no change
    // that reaches everything happened since (the epoch), no rect on the way up changed parent
    // and none was resized (a resize works out its whole subtree again on the spot). The
    // pointers are only followed while the epoch holds, so they never dangle.
    mutable glm::vec2 _size{0.0f};
    mutable uint64_t _sizeEpoch = 0;
    mutable const Transform* _sizeParent = nullptr;
    mutable const RectTransform* _sizeParentRect = nullptr;
    mutable const Canvas* _sizeCanvas = nullptr; // the object's canvas, if it has one
    mutable bool _sizeIsScreenRoot = false;       // the size is a screen-space root canvas's
};

} // namespace engine
