#include "game/tutorial/TutorialOverlay.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/tutorial/CustomMaskImage.h"

#include <algorithm>
#include <glm/common.hpp>

namespace game {

namespace {
void SetActive(engine::GameObject* object, bool active) {
    if (object && object->ActiveSelf() != active) object->SetActive(active);
}
} // namespace

std::optional<glm::vec2> TutorialOverlay::ToCanvas(glm::vec3 world) const {
    if (!canvasRect) return std::nullopt;
    const glm::vec2 screen = uiCamera ? glm::vec2(uiCamera(world)) : glm::vec2(world);
    return canvasRect->ScreenToLocalPoint(screen);
}

void TutorialOverlay::SetShown(bool background, bool pointer, bool hole) {
    SetActive(backgroundImage ? &backgroundImage->Object() : nullptr, background);
    for (engine::GameObject* shade : shades)
        SetActive(shade, background);
    SetActive(pointerIcon ? &pointerIcon->Object() : nullptr, pointer);
    SetActive(maskHole ? &maskHole->Object() : nullptr, hole);
    for (engine::GameObject* object : alwaysShown)
        SetActive(object, hole);
}

void TutorialOverlay::Show(engine::RectTransform* target, bool enablePointer, bool hideBackground,
                           const std::vector<engine::RectTransform*>& alsoInHole) {
    if (!target) {
        GetEngine().GetLog().Warning("Target is null.");
        return;
    }
    // The controls' canvases may not have followed a new screen size yet this frame.
    for (engine::RectTransform* rect : {target, canvasRect})
        if (rect && rect->RootCanvas()) rect->RootCanvas()->Refresh();
    const auto bounds = [&](const engine::RectTransform& rect, glm::vec2& lo, glm::vec2& hi) {
        for (const glm::vec3& corner : rect.WorldCorners())
            if (const std::optional<glm::vec2> p = ToCanvas(corner)) {
                lo = glm::min(lo, *p);
                hi = glm::max(hi, *p);
            }
    };
    constexpr float FAR = 1e30f;
    glm::vec2 targetMin(FAR), targetMax(-FAR);
    bounds(*target, targetMin, targetMax);
    if (targetMin.x > targetMax.x) targetMin = targetMax = glm::vec2(0.0f); // nowhere on screen
    glm::vec2 holeMin = targetMin, holeMax = targetMax;
    for (engine::RectTransform* also : alsoInHole)
        if (also) bounds(*also, holeMin, holeMax);

    SetShown(!hideBackground, enablePointer && pointerIcon, true);
    if (maskHole) {
        const glm::vec2 centre = (holeMin + holeMax) * 0.5f;
        maskHole->SetSizeDelta((holeMax - holeMin) * HOLE_MARGIN);
        maskHole->GetTransform().SetLocalPosition(
            glm::vec3(centre, maskHole->GetTransform().LocalPosition().z));
    }
    if (pointerIcon && enablePointer) {
        const glm::vec2 centre = (targetMin + targetMax) * 0.5f;
        const glm::vec2 size = targetMax - targetMin;
        const glm::vec2 rest(centre.x + size.x / 3.0f, centre.y - size.y / 3.0f);
        pointerIcon->GetTransform().SetLocalPosition(
            glm::vec3(rest, pointerIcon->GetTransform().LocalPosition().z));
    }
}

void TutorialOverlay::Hide() {
    StopPointerCycle();
    SetShown(false, false, false);
}

void TutorialOverlay::StartPointerCycle(engine::RectTransform* a, engine::RectTransform* b, float speed) {
    StopPointerCycle();
    if (!pointerIcon || !a || !b) return;
    _pointerCycleRoutine =
        StartRoutine(PointerCycleRoutine(WorldToCanvasPos(*a), WorldToCanvasPos(*b), speed));
}

void TutorialOverlay::StopPointerCycle() {
    if (_pointerCycleRoutine != 0) StopRoutine(_pointerCycleRoutine);
    _pointerCycleRoutine = 0;
}

bool TutorialOverlay::IsCycling() const {
    return _pointerCycleRoutine != 0 && GetEngine().Routines().IsRunning(_pointerCycleRoutine);
}

glm::vec2 TutorialOverlay::WorldToCanvasPos(const engine::RectTransform& target) const {
    const auto corners = target.WorldCorners();
    return ToCanvas((corners[0] + corners[2]) * 0.5f).value_or(glm::vec2(0.0f));
}

engine::Routine TutorialOverlay::PointerCycleRoutine(glm::vec2 posA, glm::vec2 posB, float speed) {
    engine::Transform& pointer = pointerIcon->GetTransform();
    float t = 0.0f;
    bool forward = true;
    const auto place = [&] {
        pointer.SetLocalPosition(glm::vec3(posA + (posB - posA) * t, pointer.LocalPosition().z));
    };
    place();
    while (true) {
        co_await engine::NextFrame();
        const float step = GetEngine().GetTime().DeltaTime() * speed;
        t += forward ? step : -step;
        if (t > 1.0f) {
            t = 1.0f;
            forward = false;
        } else if (t < 0.0f) {
            t = 0.0f;
            forward = true;
        }
        place();
    }
}

} // namespace game
