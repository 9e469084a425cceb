#pragma once
// What components implement to hear the pointer. A component takes part by deriving from the
// interfaces it needs (besides Component). The UI system finds the topmost raycast-target
// graphic under the pointer and sends each event to the nearest object, from that graphic's
// object up through its parents, that has an active and enabled component implementing the
// event's interface; every such component on that object hears it.
//
// The order of one gesture: OnPointerDown; once the pointer has moved the drag threshold and
// something handles dragging, OnBeginDrag and then OnDrag on every move; on release
// OnPointerUp, then either OnPointerClick (no drag happened and the release is over the object
// that would take the click at the press) or, after a drag, OnDrop on what lies under the
// pointer and finally OnEndDrag. A component that becomes inactive, disabled or destroyed
// during a gesture hears nothing more of it.
#include <glm/vec2.hpp>

namespace engine {

class GameObject;

/// One pointer event. Object pointers are valid during the call only.
struct PointerEventData {
    glm::vec2 position{0.0f, 0.0f};      ///< screen pixels, origin lower left
    glm::vec2 delta{0.0f, 0.0f};         ///< pixels moved since the previous event
    glm::vec2 pressPosition{0.0f, 0.0f}; ///< where the press began, pixels
    GameObject* hovered = nullptr;       ///< object of the topmost raycast target under the pointer
    GameObject* pressed = nullptr;       ///< object of the raycast target hit by the press
    GameObject* dragged = nullptr;       ///< object that handles the drag in progress
    bool dragging = false;
};

class PointerDownHandler {
  public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& data) = 0;
};

class PointerUpHandler {
  public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& data) = 0;
};

class PointerClickHandler {
  public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& data) = 0;
};

class BeginDragHandler {
  public:
    virtual ~BeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};

/// The object whose component implements this is the one that is dragged.
class DragHandler {
  public:
    virtual ~DragHandler() = default;
    virtual void OnDrag(PointerEventData& data) = 0;
};

class EndDragHandler {
  public:
    virtual ~EndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& data) = 0;
};

class DropHandler {
  public:
    virtual ~DropHandler() = default;
    virtual void OnDrop(PointerEventData& data) = 0;
};

} // namespace engine
