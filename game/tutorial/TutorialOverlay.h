#pragma once
// What a tutorial step shows: the screen dimmed except for a hole around the step's controls,
// the step's line of text beside the hole, a pointer that rests on the target or swings
// between two points, and, when the step tops the balance up, a line naming the gift.
//
// Positions are computed in the local space of the tutorial's canvas: a control's world
// corners go through the UI camera to the screen and from there into the canvas. The hole
// hugs each control it shows (one part per control, so the controls between them stay
// dimmed), and a round control (a "circle" picture) gets a round hole. The dim is drawn by
// shades laid over everything outside the hole's parts (the UI draws no cut-outs), and a
// round hole's corners by a square with a clear disc; the background image itself is clear
// and only decides which touches get through (see CustomMaskImage).
//
// The pointer's fingertip is its picture's upper left corner. It rests to the lower right of
// the target; where that would leave the screen it is mirrored to rest above or to the left,
// so the whole picture stays on the screen.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Image;
class RectTransform;
class Text;
} // namespace engine

namespace game {

class CustomMaskImage;

class TutorialOverlay : public engine::Component {
  public:
    static constexpr float HOLE_PADDING = 8.0f; ///< canvas units the hole leaves round a control
    static constexpr float MESSAGE_GAP = 36.0f; ///< canvas units between the hole and the line
    static constexpr float EDGE_MARGIN = 24.0f; ///< the line keeps this far from the screen's edges
    static constexpr int HOLE_PARTS = 3;        ///< the target and up to two more controls

    engine::RectTransform* canvasRect = nullptr; ///< the canvas the positions are computed in
    /// Centred pivots, children of canvasRect: the target's part of the hole first, then one
    /// per control of alsoInHole. Touches inside any shown part get through.
    std::vector<engine::RectTransform*> holeParts;
    CustomMaskImage* backgroundImage = nullptr; ///< full screen; its hit areas are the hole's parts
    /// World to screen of the UI; unset, world points are screen pixels (screen-space canvases).
    engine::WorldToScreenFunction uiCamera;
    engine::RectTransform* pointerIcon = nullptr; ///< optional, a child of canvasRect
    /// Children of canvasRect, laid over what lies outside the hole when the background shows.
    std::vector<engine::RectTransform*> shades;
    /// Over a round hole's part: the dim in its corners, clear inside the disc.
    engine::RectTransform* roundHole = nullptr;
    engine::RectTransform* messagePanel = nullptr; ///< the step's line on its backing
    engine::Text* messageText = nullptr;
    engine::RectTransform* giftPanel = nullptr; ///< under the line: what the step gave
    engine::Text* giftText = nullptr;
    /// Shown while a step is shown, whatever the step asks for (the skip control).
    std::vector<engine::GameObject*> alwaysShown;

    /// Cuts the hole around target (and alsoInHole), dims the rest unless hideBackground,
    /// shows the line beside the hole when there is one, and rests the pointer beside the
    /// target when enablePointer.
    void Show(engine::RectTransform* target, bool enablePointer, bool hideBackground,
              const std::vector<engine::RectTransform*>& alsoInHole = {}, const std::string& text = {});
    /// Shows the gift's line under the step's line (or beside the hole when it has none).
    void ShowGift(const std::string& text);
    /// Stops the swing; hides the pointer, the hole, the line and the background.
    void Hide();
    /// Swings the pointer between the centres of a and b, speed full sweeps per second of
    /// game time; both ends are taken once, now.
    void StartPointerCycle(engine::RectTransform* a, engine::RectTransform* b, float speed);
    /// The pointer stays where it is.
    void StopPointerCycle();
    bool IsCycling() const;
    /// The centre of a control in the canvas's local space.
    glm::vec2 WorldToCanvasPos(const engine::RectTransform& target) const;
    /// The parts of the hole shown now, in the canvas's local space.
    const std::vector<engine::UiRect>& HoleBoxes() const { return _holes; }
    bool IsRoundHole() const { return _round; }

  private:
    engine::Routine PointerCycleRoutine(glm::vec2 posA, glm::vec2 posB, float speed);
    std::optional<glm::vec2> ToCanvas(glm::vec3 world) const;
    std::optional<engine::UiRect> CanvasBox(const engine::RectTransform& rect) const;
    engine::UiRect CanvasBounds() const;
    void SetShown(bool background, bool pointer, bool hole);
    void LayShades();
    /// Mirrors the pointer where resting at these fingertip points would leave the screen.
    void FacePointer(glm::vec2 lowest, glm::vec2 highest);
    void PlaceMessage();

    engine::RoutineId _pointerCycleRoutine = 0;
    std::vector<engine::UiRect> _holes;
    std::optional<engine::UiRect> _swing; // what the pointer's swing covers, while it swings
    bool _round = false;
    bool _background = false;
};

} // namespace game
