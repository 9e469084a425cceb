#pragma once
// What a tutorial step shows: the screen dimmed except for a hole around the step's target,
// and a pointer that rests on the target or swings between two points.
//
// Positions are computed in the local space of the tutorial's canvas: a control's world
// corners go through the UI camera to the screen and from there into the canvas. The dim is
// drawn by four shades laid around the hole (the UI draws no cut-outs); the background image
// itself is clear and only decides which touches get through (see CustomMaskImage).
#include "engine/core/Component.h"
#include "engine/ui/Canvas.h"

#include <glm/vec2.hpp>
#include <vector>

namespace engine {
class GameObject;
class RectTransform;
} // namespace engine

namespace game {

class CustomMaskImage;

class TutorialOverlay : public engine::Component {
  public:
    static constexpr float HOLE_MARGIN = 1.1f; ///< the hole's size over the target's

    engine::RectTransform* canvasRect = nullptr; ///< the canvas the positions are computed in
    engine::RectTransform* maskHole = nullptr;   ///< centred pivot, a child of canvasRect
    CustomMaskImage* backgroundImage = nullptr;  ///< full screen; its hit area is maskHole
    /// World to screen of the UI; unset, world points are screen pixels (screen-space canvases).
    engine::WorldToScreenFunction uiCamera;
    engine::RectTransform* pointerIcon = nullptr; ///< optional, a child of canvasRect
    /// Shown with the background: the dim around the hole.
    std::vector<engine::GameObject*> shades;
    /// Shown while a step is shown, whatever the step asks for (the skip control).
    std::vector<engine::GameObject*> alwaysShown;

    /// Cuts the hole around target (and alsoInHole), dims the rest unless hideBackground, and
    /// rests the pointer to the lower right of the target's centre when enablePointer.
    void Show(engine::RectTransform* target, bool enablePointer, bool hideBackground,
              const std::vector<engine::RectTransform*>& alsoInHole = {});
    /// Stops the swing; hides the pointer, the hole and the background.
    void Hide();
    /// Swings the pointer between the centres of a and b, speed full sweeps per second of
    /// game time; both ends are taken once, now.
    void StartPointerCycle(engine::RectTransform* a, engine::RectTransform* b, float speed);
    /// The pointer stays where it is.
    void StopPointerCycle();
    bool IsCycling() const;
    /// The centre of a control in the canvas's local space.
    glm::vec2 WorldToCanvasPos(const engine::RectTransform& target) const;

  private:
    engine::Routine PointerCycleRoutine(glm::vec2 posA, glm::vec2 posB, float speed);
    std::optional<glm::vec2> ToCanvas(glm::vec3 world) const;
    void SetShown(bool background, bool pointer, bool hole);

    engine::RoutineId _pointerCycleRoutine = 0;
};

} // namespace game
