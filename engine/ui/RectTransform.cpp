#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PlaneMapping.h"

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

glm::vec2 RectTransform::Size() const {
    if (const Canvas* canvas = GetComponent<Canvas>();
        canvas && canvas->IsScreenSpace() && canvas->IsRootCanvas())
        return canvas->LayoutSize();
    const RectTransform* parent = ParentRect();
    const glm::vec2 parentSize = parent ? parent->Size() : glm::vec2(0.0f);
    return (_anchorMax - _anchorMin) * parentSize + _sizeDelta;
}

UiRect RectTransform::Rect() const {
    const glm::vec2 size = Size();
    UiRect rect;
    rect.min = -_pivot * size;
    rect.max = rect.min + size;
    return rect;
}

glm::vec2 RectTransform::AnchorReference() const {
    const RectTransform* parent = ParentRect();
    if (!parent) return glm::vec2(0.0f);
    const UiRect parentRect = parent->Rect();
    return parentRect.min + (_anchorMin + (_anchorMax - _anchorMin) * _pivot) * parentRect.Size();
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

void RectTransform::KeepAnchoredPositions(const std::function<void()>& change) {
    // Only rects reached through rects depend on this one's layout.
    std::vector<std::pair<RectTransform*, glm::vec2>> kept;
    std::vector<RectTransform*> stack{this};
    while (!stack.empty()) {
        RectTransform* rect = stack.back();
        stack.pop_back();
        kept.emplace_back(rect, rect->AnchoredPosition());
        for (Transform* child : rect->GetTransform().Children())
            if (RectTransform* childRect = child->Object().GetComponent<RectTransform>())
                stack.push_back(childRect);
    }
    change();
    for (auto& [rect, position] : kept)
        rect->SetAnchoredPosition(position);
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
    KeepAnchoredPositions([&] { _pivot = pivot; });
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

std::array<glm::vec3, 4> RectTransform::WorldCorners() const {
    return WorldCornersOfSize(Size());
}

std::array<glm::vec3, 4> RectTransform::WorldCornersOfSize(glm::vec2 size) const {
    UiRect r;
    r.min = -_pivot * size;
    r.max = r.min + size;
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
