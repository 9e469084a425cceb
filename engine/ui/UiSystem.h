#pragma once
// The UI model's system: it knows the canvases, routes the pointer to UI components and hands
// the front-end what to draw.
//
// Draw order: root canvases by render mode (world-space first, then screen-space camera, then
// overlay on top), then by sort order, then by creation; inside a canvas, depth first in
// hierarchy order, a parent before its children, children in their Transform order. What is
// drawn later is on top, and the topmost raycast-target graphic under the pointer is the one
// the pointer hits (see PointerHandlers.h for the events it then gets).
//
// Engine::Frame calls ProcessPointer once per frame, before the updates. It reads the engine's
// input: a press, the moves while held and a release (a press and a release within one frame
// make a tap). The UI runs on real input, not on game time, so it works while the game is
// paused with a time scale of 0.
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"

#include <array>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <optional>
#include <vector>

namespace engine {

class Canvas;
class Engine;
class RectTransform;

/// One graphic for the front-end to draw, in draw order.
struct UiDrawItem {
    /// The Image, RawImage or Text (see kind) with its sprite, texture, fill or string.
    const Graphic* graphic = nullptr;
    GraphicKind kind = GraphicKind::Image;
    const Canvas* canvas = nullptr;
    /// Lower left, upper left, upper right, lower right: screen pixels for screen-space
    /// canvases, world units for world-space ones.
    std::array<glm::vec3, 4> corners{};
    /// The graphic's colour with its alpha multiplied by every canvas group above it.
    glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
    /// World units (pixels on screen-space canvases) per canvas unit along the element's x
    /// axis: a text of font size s is s × unitScale pixels tall.
    float unitScale = 1.0f;
};

class UiSystem {
  public:
    explicit UiSystem(Engine& engine) : _engine(engine) {}
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    /// Routes this frame's pointer input; Engine::Frame calls it.
    void ProcessPointer();

    /// Pixels the pointer has to move from the press before a drag begins.
    float DragThreshold() const { return _dragThreshold; }
    void SetDragThreshold(float pixels) { _dragThreshold = pixels < 0.0f ? 0.0f : pixels; }

    /// The topmost raycast-target graphic at a screen point (pixels), or none.
    Graphic* Raycast(glm::vec2 screen);
    /// Whether the pointer is over a raycast-target graphic now.
    bool IsPointerOverUi();
    /// Whether a press is being tracked (between press and release).
    bool IsPointerHeld() const { return _pressed; }
    bool IsDragging() const { return _dragging; }
    /// While a press is held and has not become a drag, the object that would take the click
    /// (what a front-end draws pressed); none otherwise.
    GameObject* PressedObject() const { return _pressed && !_dragging ? _clickObject.Get() : nullptr; }

    /// Root canvases that are active and enabled, in draw order.
    std::vector<Canvas*> Canvases();
    /// Appends every drawable graphic in draw order (see UiDrawItem).
    void CollectDrawList(std::vector<UiDrawItem>& out);

    // Canvas side.
    void Register(Canvas& canvas);
    void Unregister(Canvas& canvas);

  private:
    struct Visit {
        Graphic& graphic;
        RectTransform& rect;
        const Canvas& canvas;
        float alpha;
        bool blocksRaycasts;
        glm::vec2 size; ///< the rect's Size(), worked out on the way down
    };
    template <class F> void ForEachGraphic(F&& f);
    /// parentSize: the size of the parent's rect (zero when the parent has none), or none for
    /// the canvas itself, whose size is looked up once; below it each rect's size follows from
    /// its parent's on the way down instead of a walk up to the canvas per element.
    template <class F>
    void VisitTree(GameObject& object, const Canvas& canvas, float alpha, bool blocks,
                   std::optional<glm::vec2> parentSize, F& f);

    void Press(glm::vec2 position);
    void Move(glm::vec2 position);
    void Release(glm::vec2 position);
    PointerEventData MakeData(glm::vec2 position, glm::vec2 delta, GameObject* hovered) const;
    void Reset();

    Engine& _engine;
    std::vector<Canvas*> _canvases;
    float _dragThreshold = 10.0f;
    // The gesture in progress.
    bool _pressed = false;
    bool _dragging = false;
    glm::vec2 _pressPosition{0.0f, 0.0f};
    glm::vec2 _lastPosition{0.0f, 0.0f};
    WeakRef<GameObject> _pressTarget; // object of the graphic the press hit
    WeakRef<GameObject> _upObject;    // gets OnPointerUp
    WeakRef<GameObject> _clickObject; // would take a click released over it
    WeakRef<GameObject> _dragObject;  // would be dragged, and is once the drag begins
};

} // namespace engine
