#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PlaneMapping.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace engine {

RectTransform& RectTransform::Create(Scene& scene, std::string name, Transform* parent) {
    return scene.CreateObject(std::move(name), parent).AddComponent<RectTransform>();
}

RectTransform& RectTransform::Create(Scene& scene, std::string name, RectTransform& parent) {
    return Create(scene, std::move(name), &parent.GetTransform());
}

RectTransform* RectTransform::ParentRect() const {
    Transform* parent = GetTransform().Parent();
    return parent ? parent->Object().GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::RootCanvas() const {
    Canvas* found = nullptr;
    for (Transform* t = &GetTransform(); t; t = t->Parent())
        if (Canvas* c = t->Object().GetComponent<Canvas>()) found = c;
    return found;
}

namespace {

// Bumped by the changes that can alter sizes anywhere; sizes cached at an older value are
// worked out again. Starts above the zero that marks a size as stale.
uint64_t layoutEpoch = 1;

UiRect RectOfSize(glm::vec2 pivot, glm::vec2 size) {
    UiRect rect;
    rect.min = -pivot * size;
    rect.max = rect.min + size;
    return rect;
}

} // namespace

RectTransform::~RectTransform() {
    LayoutChanged();
}

void RectTransform::LayoutChanged() {
    ++layoutEpoch;
}

glm::vec2 RectTransform::Size() const {
    return SizeIsCurrent() ? _size : ComputeSize();
}

bool RectTransform::SizeIsCurrent() const {
    // Only pointer checks on the way up: the component lookups are what working it out costs.
    const RectTransform* top = this;
    while (true) {
        if (top->_sizeEpoch != layoutEpoch || top->GetTransform().Parent() != top->_sizeParent) return false;
        if (!top->_sizeParentRect) break;
        top = top->_sizeParentRect;
    }
    const Canvas* canvas = top->_sizeCanvas;
    // A rect added to the parent object since would change it (the usual top, a canvas at the
    // root of the scene, has no parent to look at).
    if (top->_sizeParent && !top->_sizeIsScreenRoot && top->_sizeParent->Object().GetComponent<RectTransform>())
        return false;
    if (!canvas) return true;
    // Whether a canvas is a root can change above the top without any rect knowing.
    const bool screenRoot = canvas->IsScreenSpace() && canvas->IsRootCanvas();
    if (screenRoot != top->_sizeIsScreenRoot) return false;
    if (!screenRoot) return true;
    // As every layout query does, bring the canvas up to date (for a new screen size this lays
    // the tree out again); `top` is the canvas's own rect.
    if (!canvas->_refreshing) canvas->RefreshWith(const_cast<RectTransform&>(*top));
    const glm::vec2 size = canvas->_size;
    return _sizeEpoch == layoutEpoch && size == top->_size;
}

glm::vec2 RectTransform::ComputeSize() const {
    // The epoch is read first: a change made while working this out leaves the result stale.
    const uint64_t epoch = layoutEpoch;
    const Transform* parent = GetTransform().Parent();
    const RectTransform* parentRect = nullptr;
    const Canvas* canvas = GetComponent<Canvas>();
    const bool screenRoot = canvas && canvas->IsScreenSpace() && canvas->IsRootCanvas();
    glm::vec2 size;
    if (screenRoot) {
        size = canvas->LayoutSize();
    } else {
        parentRect = ParentRect();
        size = SizeIn(parentRect ? parentRect->Size() : glm::vec2(0.0f));
    }
    _size = size;
    _sizeEpoch = epoch;
    _sizeParent = parent;
    _sizeParentRect = parentRect;
    _sizeCanvas = canvas;
    _sizeIsScreenRoot = screenRoot;
    return size;
}

UiRect RectTransform::Rect() const {
    return RectOfSize(_pivot, Size());
}

glm::vec2 RectTransform::AnchorReference() const {
    // A current size vouches for the parent's size it was worked out from.
    if (SizeIsCurrent() && !_sizeIsScreenRoot) {
        const RectTransform* parent = _sizeParentRect;
        return parent ? AnchorReferenceIn(RectOfSize(parent->_pivot, parent->_size)) : glm::vec2(0.0f);
    }
    const RectTransform* parent = ParentRect();
    if (!parent) return glm::vec2(0.0f);
    return AnchorReferenceIn(parent->Rect());
}

glm::vec2 RectTransform::AnchoredPosition() const {
    return glm::vec2(GetTransform().LocalPosition()) - AnchorReference();
}

void RectTransform::SetLocalXY(glm::vec2 xy) {
    Transform& t = GetTransform();
    const glm::vec3 local = t.LocalPosition();
    if (local.x != xy.x || local.y != xy.y) t.SetLocalPosition(glm::vec3(xy, local.z));
}

void RectTransform::SetAnchoredPosition(glm::vec2 position) {
    SetLocalXY(AnchorReference() + position);
}

void RectTransform::KeepAnchoredPositions(const std::function<void()>& change, bool sizesChange) {
    // Only rects reached through rects depend on this one's layout. One walk after the change
    // is enough: a rect's anchor reference depends only on its parent's rect, whose old and new
    // size are handed down, never on where any element sits. Every rect of the subtree is set
    // again, the ones whose reference stayed the same too, so the floats come out as they
    // always have (subtracting and adding back a reference need not give the same bits).
    // Right after Size() the parent's size it was worked out from is at hand.
    auto referenceOfCurrentSize = [this] {
        if (_sizeIsScreenRoot) return AnchorReference();
        const RectTransform* parent = _sizeParentRect;
        return parent ? AnchorReferenceIn(RectOfSize(parent->_pivot, parent->_size)) : glm::vec2(0.0f);
    };
    const glm::vec2 oldSize = Size();
    const UiRect oldRect = RectOfSize(_pivot, oldSize);
    const glm::vec2 position = glm::vec2(GetTransform().LocalPosition()) - referenceOfCurrentSize();
    change();
    if (sizesChange) _sizeEpoch = 0; // and each rect below as the walk reaches it
    const glm::vec2 newSize = Size();
    SetLocalXY(referenceOfCurrentSize() + position);

    struct Pending {
        RectTransform* rect;
        glm::vec2 oldParentSize, newParentSize;
        UiRect oldParentRect, newParentRect;
    };
    std::vector<Pending> stack;
    auto pushChildren = [&stack](const RectTransform& parent, glm::vec2 oldParentSize,
                                 glm::vec2 newParentSize, const UiRect& oldParentRect) {
        const UiRect newParentRect = RectOfSize(parent._pivot, newParentSize);
        for (Transform* child : parent.GetTransform().Children())
            if (RectTransform* childRect = child->Object().GetComponent<RectTransform>())
                stack.push_back({childRect, oldParentSize, newParentSize, oldParentRect, newParentRect});
    };
    pushChildren(*this, oldSize, newSize, oldRect);
    while (!stack.empty()) {
        const Pending p = stack.back();
        stack.pop_back();
        RectTransform& rect = *p.rect;
        const glm::vec2 kept =
            glm::vec2(rect.GetTransform().LocalPosition()) - rect.AnchorReferenceIn(p.oldParentRect);
        rect.SetLocalXY(rect.AnchorReferenceIn(p.newParentRect) + kept);
        if (sizesChange) rect._sizeEpoch = 0;
        const glm::vec2 newSize = rect.Size();
        // A screen-space root canvas below a plain rect has the screen's size whatever it is in.
        const glm::vec2 oldRectSize = rect._sizeIsScreenRoot ? newSize : rect.SizeIn(p.oldParentSize);
        pushChildren(rect, oldRectSize, newSize, RectOfSize(rect._pivot, oldRectSize));
    }
}

void RectTransform::SetAnchorMin(glm::vec2 anchor) {
    SetAnchors(anchor, _anchorMax);
}
void RectTransform::SetAnchorMax(glm::vec2 anchor) {
    SetAnchors(_anchorMin, anchor);
}

void RectTransform::SetAnchors(glm::vec2 anchorMin, glm::vec2 anchorMax) {
    if (anchorMin == _anchorMin && anchorMax == _anchorMax) return;
    KeepAnchoredPositions([&] {
        _anchorMin = anchorMin;
        _anchorMax = anchorMax;
    });
}

void RectTransform::SetPivot(glm::vec2 pivot) {
    if (pivot == _pivot) return;
    KeepAnchoredPositions([&] { _pivot = pivot; }, false); // a pivot moves rects, it sizes none
}

void RectTransform::SetSizeDelta(glm::vec2 sizeDelta) {
    if (sizeDelta == _sizeDelta) return;
    KeepAnchoredPositions([&] { _sizeDelta = sizeDelta; });
}

void RectTransform::SetSize(glm::vec2 size) {
    const RectTransform* parent = ParentRect();
    const glm::vec2 parentSize = parent ? parent->Size() : glm::vec2(0.0f);
    SetSizeDelta(size - (_anchorMax - _anchorMin) * parentSize);
}

void RectTransform::SetLayout(glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 sizeDelta,
                              glm::vec2 anchoredPosition) {
    const auto& children = GetTransform().Children();
    const bool rectsBelow = std::any_of(children.begin(), children.end(), [](const Transform* child) {
        return child->Object().GetComponent<RectTransform>() != nullptr;
    });
    // A canvas's rect may be the screen's, which a size query brings up to date on the way.
    if (rectsBelow || GetComponent<Canvas>()) {
        SetAnchors(anchorMin, anchorMax);
        SetPivot(pivot);
        SetSizeDelta(sizeDelta);
        SetAnchoredPosition(anchoredPosition);
        return;
    }
    // No rect below keeps its anchored position, and the anchored position set last does not
    // depend on where this one stood meanwhile: the steps between leave nothing behind.
    if (anchorMin != _anchorMin || anchorMax != _anchorMax || sizeDelta != _sizeDelta) _sizeEpoch = 0;
    _anchorMin = anchorMin;
    _anchorMax = anchorMax;
    _pivot = pivot;
    _sizeDelta = sizeDelta;
    SetAnchoredPosition(anchoredPosition);
}

std::array<glm::vec3, 4> RectTransform::WorldCorners() const {
    return WorldCornersOfSize(Size());
}

std::array<glm::vec3, 4> RectTransform::WorldCornersOfSize(glm::vec2 size) const {
    const UiRect r = RectOfSize(_pivot, size);
    const Transform& t = GetTransform();
    return {t.TransformPoint({r.min.x, r.min.y, 0.0f}), t.TransformPoint({r.min.x, r.max.y, 0.0f}),
            t.TransformPoint({r.max.x, r.max.y, 0.0f}), t.TransformPoint({r.max.x, r.min.y, 0.0f})};
}

std::optional<glm::vec2> RectTransform::LocalToScreenPoint(glm::vec2 local) const {
    const glm::vec3 world = GetTransform().TransformPoint(glm::vec3(local, 0.0f));
    if (const Canvas* canvas = RootCanvas()) return canvas->WorldToScreenPoint(world);
    return glm::vec2(world);
}

std::optional<glm::vec2> RectTransform::ScreenToLocalPoint(glm::vec2 screen) const {
    // Four points of the plane that are well apart on the screen keep the inverse precise:
    // the rect's corners, or a unit square about the pivot for a rect with no area.
    const UiRect r = Rect();
    std::array<glm::vec2, 4> local{r.min, glm::vec2(r.min.x, r.max.y), r.max, glm::vec2(r.max.x, r.min.y)};
    if (r.Width() < 1e-3f || r.Height() < 1e-3f)
        local = {glm::vec2(0, 0), glm::vec2(0, 1), glm::vec2(1, 1), glm::vec2(1, 0)};
    std::array<glm::vec2, 4> onScreen{};
    for (size_t i = 0; i < 4; ++i) {
        const auto p = LocalToScreenPoint(local[i]);
        if (!p) return std::nullopt;
        onScreen[i] = *p;
    }
    const auto mapping = PlaneMapping::FromPoints(local, onScreen);
    if (!mapping) return std::nullopt;
    return mapping->ScreenToLocal(screen);
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screen) const {
    const auto local = ScreenToLocalPoint(screen);
    return local && Rect().Contains(*local);
}

} // namespace engine
