/*
 * Turns the frame's pointer state into calls on UI components and lists the graphics to draw. Both
 * jobs rest on one walk, ForEachGraphic over the sorted root canvases, so the draw list appends in
 * visiting order while the raycast keeps the last hit. ProcessPointer drives a single gesture
 * through Press, Move and Release. Press looks up who will get the later events and keeps them in
 * weak references, and Reset drops them once the release has been delivered.
 */
#include "engine/ui/UiSystem.h"

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <glm/geometric.hpp>

namespace engine {

namespace {

/// Calls f on every active and enabled component of the object implementing H.
template <class H, class F> bool ExecuteOn(GameObject* object, F&& f) {
    if (!object) return false;
    bool any = false;
    // Index loop: a handler may add components.
    for (size_t i = 0; i < object->Components().size(); ++i) {
        // Holds the component itself, not a reference to the list's slot, which could move when a
        // handler adds components.
        Component* c = object->Components()[i].get();
        if (!c->IsActiveAndEnabled()) continue;
        if (H* handler = dynamic_cast<H*>(c)) {
            any = true;
            f(*handler);
        }
    }
    return any;
}

template <class H> bool HasHandler(const GameObject& object) {
    for (const auto& c : object.Components())
        if (c->IsActiveAndEnabled() && dynamic_cast<const H*>(c.get())) return true;
    return false;
}

/// The nearest object from start up through its parents with a handler of H.
template <class H> GameObject* FindUp(GameObject* start) {
    // The search starts at the object itself, so a press on a label reaches the handler on the
    // button above it. Objects whose handlers are all disabled are passed over and the search goes
    // on upwards.
    for (Transform* t = start ? &start->GetTransform() : nullptr; t; t = t->Parent())
        if (HasHandler<H>(t->Object())) return &t->Object();
    return nullptr;
}

int ModeRank(CanvasRenderMode mode) {
    switch (mode) {
    case CanvasRenderMode::WorldSpace:
        return 0;
    case CanvasRenderMode::ScreenSpaceCamera:
        return 1;
    case CanvasRenderMode::ScreenSpaceOverlay:
        return 2;
    }
    return 2;
}

} // namespace

void UiSystem::Register(Canvas& canvas) {
    // A canvas listed twice would have its graphics visited, and so drawn, twice.
    if (std::find(_canvases.begin(), _canvases.end(), &canvas) == _canvases.end())
        _canvases.push_back(&canvas);
}

void UiSystem::Unregister(Canvas& canvas) {
    std::erase(_canvases, &canvas);
}

std::vector<Canvas*> UiSystem::Canvases() {
    std::vector<Canvas*> roots;
    for (Canvas* c : _canvases)
        if (c->IsActiveAndEnabled() && c->IsRootCanvas() && c->Rect()) roots.push_back(c);
    // The id settles ties, so canvases with equal mode and sort order keep the same order from
    // frame to frame, whatever order they registered in.
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
        const int ra = ModeRank(a->RenderMode());
        const int rb = ModeRank(b->RenderMode());
        if (ra != rb) return ra < rb;
        if (a->SortOrder() != b->SortOrder()) return a->SortOrder() < b->SortOrder();
        return a->Object().Id() < b->Object().Id();
    });
    // Must happen before the walk: VisitTree reads the root's size once and derives the sizes
    // below it without asking the canvas again.
    for (Canvas* c : roots)
        c->Refresh();
    return roots;
}

template <class F>
void UiSystem::VisitTree(GameObject& object, const Canvas& canvas, float alpha, bool blocks,
                         std::optional<glm::vec2> parentSize, F& f) {
    // ActiveSelf is enough, because an inactive ancestor has already ended the walk before it gets
    // here.
    if (!object.ActiveSelf()) return;
    for (const auto& c : object.Components()) {
        if (auto* group = dynamic_cast<const CanvasGroup*>(c.get()); group && group->IsActiveAndEnabled()) {
            // alpha and blocks are this call's own copies, so a group affects its object and the
            // subtree but not siblings. Alphas multiply (0.5 above and 0.5 here give 0.25), and
            // once blocks is false no group further down can turn it on again.
            alpha *= group->Alpha();
            blocks = blocks && group->BlocksRaycasts();
        }
    }
    glm::vec2 size(0.0f); // what the children see of this object's rect
    if (RectTransform* rect = object.GetComponent<RectTransform>()) {
        // With a parent 200 wide, anchors from 0 to 1 and a size delta of -20, SizeIn gives 180.
        // An object without a rect passes zero on, which leaves its children their size delta
        // alone.
        size = parentSize ? rect->SizeIn(*parentSize) : rect->Size();
        for (const auto& c : object.Components())
            if (auto* graphic = dynamic_cast<Graphic*>(c.get()); graphic && graphic->IsActiveAndEnabled())
                f(Visit{*graphic, *rect, canvas, alpha, blocks, size});
    }
    const auto& children = object.GetTransform().Children();
    // The canvas is handed down unchanged, so graphics under a nested canvas are still reported
    // with the root canvas.
    for (size_t i = 0; i < children.size(); ++i)
        VisitTree(children[i]->Object(), canvas, alpha, blocks, size, f);
}

template <class F> void UiSystem::ForEachGraphic(F&& f) {
    for (Canvas* canvas : Canvases()) {
        // Groups above the canvas still count (a whole menu faded by a parent group).
        const Transform* parent = canvas->GetTransform().Parent();
        // Starts at the parent because VisitTree applies the groups on the canvas object itself;
        // starting at the canvas would count them twice.
        const float alpha = parent ? CanvasGroup::AlphaAt(*parent) : 1.0f;
        const bool blocks = parent ? CanvasGroup::BlocksRaycastsAt(*parent) : true;
        VisitTree(canvas->Object(), *canvas, alpha, blocks, std::nullopt, f);
    }
}

Graphic* UiSystem::Raycast(glm::vec2 screen) {
    Graphic* hit = nullptr;
    ForEachGraphic([&](const Visit& v) {
        // A skipped graphic does not end the search, so the pointer passes through it to whatever
        // lies beneath.
        if (!v.graphic.RaycastTarget() || !v.blocksRaycasts) return;
        const auto local = v.rect.ScreenToLocalPoint(screen);
        if (local && v.graphic.HitTest(screen, *local)) hit = &v.graphic; // later is on top
    });
    return hit;
}

bool UiSystem::IsPointerOverUi() {
    return Raycast(_engine.GetInput().Pointer().position) != nullptr;
}

void UiSystem::CollectDrawList(std::vector<UiDrawItem>& out) {
    ForEachGraphic([&](const Visit& v) {
        UiDrawItem item;
        item.graphic = &v.graphic;
        item.kind = v.graphic.Kind();
        item.canvas = &v.canvas;
        item.corners = v.rect.WorldCornersOfSize(v.size);
        item.color = v.graphic.Color();
        item.color.w *= v.alpha;
        // The first matrix column is the element's x axis in world space. Its length is the scale
        // along that axis whatever the rotation: at scale 2, a font size of 36 comes out 72 tall.
        item.unitScale = glm::length(glm::vec3(v.rect.GetTransform().LocalToWorld()[0]));
        out.push_back(item);
    });
}

PointerEventData UiSystem::MakeData(glm::vec2 position, glm::vec2 delta, GameObject* hovered) const {
    PointerEventData data;
    data.position = position;
    data.delta = delta;
    data.pressPosition = _pressPosition;
    data.hovered = hovered;
    data.pressed = _pressTarget.Get();
    // The drag object is known from the press on, but handlers see it only once the drag has
    // begun.
    data.dragged = _dragging ? _dragObject.Get() : nullptr;
    data.dragging = _dragging;
    return data;
}

void UiSystem::ProcessPointer() {
    const PointerState& pointer = _engine.GetInput().Pointer();
    const glm::vec2 position = pointer.position;
    // Still held after both events means the release came first. Without this case the new press
    // would be released again below.
    if (pointer.pressedThisFrame && pointer.releasedThisFrame && pointer.held) {
        // Released and pressed again within the frame: the old gesture ends first.
        if (_pressed) Release(position);
        Press(position);
        return;
    }
    if (pointer.pressedThisFrame) {
        if (_pressed) Release(position); // a release we never saw
        Press(position);
    }
    // Moves before releasing, so the last stretch of movement reaches the drag handlers ahead of
    // the end of the drag.
    if (_pressed) Move(position);
    if (pointer.releasedThisFrame && _pressed) Release(position);
}

void UiSystem::Press(glm::vec2 position) {
    Reset();
    Graphic* hit = Raycast(position);
    GameObject* target = hit ? &hit->Object() : nullptr;
    _pressed = true;
    _pressPosition = position;
    _lastPosition = position;
    _pressTarget = target;
    // Each role is searched for separately, so up, click and drag may go to different ancestors.
    // All are stored before OnPointerDown runs, since that handler may change the tree.
    _upObject = FindUp<PointerUpHandler>(target);
    _clickObject = FindUp<PointerClickHandler>(target);
    _dragObject = FindUp<DragHandler>(target);
    PointerEventData data = MakeData(position, glm::vec2(0.0f), target);
    ExecuteOn<PointerDownHandler>(FindUp<PointerDownHandler>(target),
                                  [&](PointerDownHandler& h) { h.OnPointerDown(data); });
}

void UiSystem::Move(glm::vec2 position) {
    const glm::vec2 delta = position - _lastPosition;
    _lastPosition = position;
    // Distance is measured from the press, not the last position, so slow movement adds up: three
    // steps of 4 pixels in one direction make 12 and pass a threshold of 10.
    if (!_dragging && _dragObject && glm::length(position - _pressPosition) >= _dragThreshold) {
        _dragging = true;
        PointerEventData data = MakeData(position, delta, _pressTarget.Get());
        ExecuteOn<BeginDragHandler>(_dragObject.Get(), [&](BeginDragHandler& h) { h.OnBeginDrag(data); });
    }
    // Not an else: the frame that begins the drag also sends OnDrag if the pointer moved in it. A
    // resting pointer sends nothing.
    if (_dragging && delta != glm::vec2(0.0f)) {
        PointerEventData data = MakeData(position, delta, nullptr);
        ExecuteOn<DragHandler>(_dragObject.Get(), [&](DragHandler& h) { h.OnDrag(data); });
    }
}

void UiSystem::Release(glm::vec2 position) {
    // Hit-test again now: whatever the drag changed (a tile that stopped blocking) counts.
    Graphic* hit = Raycast(position);
    GameObject* target = hit ? &hit->Object() : nullptr;
    PointerEventData data = MakeData(position, glm::vec2(0.0f), target);
    // Goes to the object found at the press, even when the pointer has since left it.
    ExecuteOn<PointerUpHandler>(_upObject.Get(), [&](PointerUpHandler& h) { h.OnPointerUp(data); });
    if (!_dragging) {
        // Compares handler objects, not graphics, so pressing a button's label and releasing over
        // its icon still clicks.
        GameObject* clickObject = FindUp<PointerClickHandler>(target);
        if (clickObject && clickObject == _clickObject.Get())
            ExecuteOn<PointerClickHandler>(clickObject,
                                           [&](PointerClickHandler& h) { h.OnPointerClick(data); });
    } else {
        // The drop comes before the end of the drag, so OnEndDrag can already see what the drop
        // target did.
        ExecuteOn<DropHandler>(FindUp<DropHandler>(target), [&](DropHandler& h) { h.OnDrop(data); });
        ExecuteOn<EndDragHandler>(_dragObject.Get(), [&](EndDragHandler& h) { h.OnEndDrag(data); });
    }
    // Comes last so that the handlers above still see the gesture as held or dragging.
    Reset();
}

void UiSystem::Reset() {
    _pressed = false;
    _dragging = false;
    _pressTarget = {};
    _upObject = {};
    _clickObject = {};
    _dragObject = {};
}

} // namespace engine
