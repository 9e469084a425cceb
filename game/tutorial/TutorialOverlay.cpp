/*
 * Lays out the parts of a tutorial step in one canvas's local space and switches them on and off.
 * Show turns the target and its extra controls into the boxes of _holes; shades, pointer and
 * message are then placed from those boxes, so they must be filled first. ShowGift and
 * StartPointerCycle add to a step already shown and have the message laid out again, since the
 * room it needs has changed. Both belong after Show, which hides the gift panel and forgets the
 * swing.
 */
#include "game/tutorial/TutorialOverlay.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/tutorial/CustomMaskImage.h"

#include <algorithm>
#include <fmt/format.h>
#include <glm/common.hpp>

namespace game {

namespace {

// Far enough past any screen edge: the outer shades reach this far beyond the canvas.
constexpr float SHADE_REACH = 8000.0f;
// The Skip control sits in the top band of the screen; the line keeps below it.
constexpr float TOP_BAND = 300.0f;
constexpr float MESSAGE_HEIGHT = 150.0f;
constexpr float MESSAGE_WIDTH = 940.0f;
constexpr float GIFT_HEIGHT = 100.0f;
constexpr float GIFT_GAP = 16.0f;

// Accepts null, so optional parts need no check at the call, and leaves an object already in the
// wanted state untouched.
void SetActive(engine::GameObject* object, bool active) {
    if (object && object->ActiveSelf() != active) object->SetActive(active);
}

void Place(engine::RectTransform& rect, const engine::UiRect& box) {
    // Every rect the overlay lays out has a centred pivot.
    rect.SetSizeDelta(box.Size());
    rect.GetTransform().SetLocalPosition(glm::vec3(box.Center(), rect.GetTransform().LocalPosition().z));
}

// Grows the box on each side: a width of 100 padded by 8 becomes 116.
engine::UiRect Padded(engine::UiRect box, float padding) {
    return {box.min - padding, box.max + padding};
}

engine::UiRect Union(const engine::UiRect& a, const engine::UiRect& b) {
    return {glm::min(a.min, b.min), glm::max(a.max, b.max)};
}

bool IsRound(const engine::RectTransform& target) {
    const auto* image = target.Object().GetComponent<engine::Image>();
    return image && image->Sprite() == "circle";
}

} // namespace

// The result is empty without a canvas; CanvasBox and WorldToCanvasPos each turn that into their
// own fallback.
std::optional<glm::vec2> TutorialOverlay::ToCanvas(glm::vec3 world) const {
    if (!canvasRect) return std::nullopt;
    const glm::vec2 screen = uiCamera ? glm::vec2(uiCamera(world)) : glm::vec2(world);
    return canvasRect->ScreenToLocalPoint(screen);
}

std::optional<engine::UiRect> TutorialOverlay::CanvasBox(const engine::RectTransform& rect) const {
    constexpr float FAR = 1e30f;
    // The box starts inverted, so the first converted corner sets both min and max. If no corner
    // converts, min stays above max and the result is empty.
    engine::UiRect box{glm::vec2(FAR), glm::vec2(-FAR)};
    for (const glm::vec3& corner : rect.WorldCorners())
        if (const std::optional<glm::vec2> p = ToCanvas(corner)) {
            box.min = glm::min(box.min, *p);
            box.max = glm::max(box.max, *p);
        }
    if (box.min.x > box.max.x) return std::nullopt;
    return box;
}

engine::UiRect TutorialOverlay::CanvasBounds() const {
    return canvasRect ? canvasRect->Rect() : engine::UiRect{};
}

// Reads _holes and _round, so both must be settled before the call. Shades are only switched off
// here; switching them on is left to LayShades, which knows how many are needed.
void TutorialOverlay::SetShown(bool background, bool pointer, bool hole) {
    _background = background;
    SetActive(backgroundImage ? &backgroundImage->Object() : nullptr, background);
    if (!background)
        for (engine::RectTransform* shade : shades)
            SetActive(&shade->Object(), false);
    SetActive(pointerIcon ? &pointerIcon->Object() : nullptr, pointer);
    for (size_t i = 0; i < holeParts.size(); ++i)
        SetActive(&holeParts[i]->Object(), hole && i < _holes.size());
    SetActive(roundHole ? &roundHole->Object() : nullptr, hole && background && _round);
    for (engine::GameObject* object : alwaysShown)
        SetActive(object, hole);
}

void TutorialOverlay::Show(engine::RectTransform* target, bool enablePointer, bool hideBackground,
                           const std::vector<engine::RectTransform*>& alsoInHole, const std::string& text) {
    // Without a target, whatever was shown before stays on the screen unchanged.
    if (!target) {
        GetEngine().GetLog().Warning("Target is null.");
        return;
    }
    // The controls' canvases may not have followed a new screen size yet this frame.
    for (engine::RectTransform* rect : {target, canvasRect})
        if (rect && rect->RootCanvas()) rect->RootCanvas()->Refresh();
    const engine::UiRect targetBox = CanvasBox(*target).value_or(engine::UiRect{}); // nowhere: a point
    _round = IsRound(*target);
    _holes.clear();
    _swing.reset();
    if (_round) {
        // side is half the square's edge, taken from the longer dimension: a control of 100 by 80
        // gives 50 + 8 = 58, so a square of 116 around its centre.
        const float side = std::max(targetBox.Width(), targetBox.Height()) * 0.5f + HOLE_PADDING;
        _holes.push_back({targetBox.Center() - side, targetBox.Center() + side});
    } else {
        _holes.push_back(Padded(targetBox, HOLE_PADDING));
    }
    // A control that is null or has no box takes up no part; once HOLE_PARTS boxes are held,
    // further controls are left out.
    for (engine::RectTransform* also : alsoInHole)
        if (also && _holes.size() < static_cast<size_t>(HOLE_PARTS))
            if (const std::optional<engine::UiRect> box = CanvasBox(*also))
                _holes.push_back(Padded(*box, HOLE_PADDING));
    for (size_t i = 0; i < holeParts.size() && i < _holes.size(); ++i)
        Place(*holeParts[i], _holes[i]);
    if (roundHole && _round) Place(*roundHole, _holes[0]);

    // Has to come before PlaceMessage, which tells from the pointer's active flag whether to keep
    // clear of it.
    SetShown(!hideBackground, enablePointer && pointerIcon, true);
    if (!hideBackground) LayShades();
    if (pointerIcon && enablePointer) {
        const glm::vec2 centre = targetBox.Center();
        const glm::vec2 third = targetBox.Size() / 3.0f;
        // A resting pointer has one point, passed as both extremes. Mirroring is decided first
        // because the sign of the scale then picks the side: for a target of 90 by 60 centred on
        // (0, 0) the fingertip rests at (30, -20), or at (-30, -20) when mirrored in x.
        FacePointer(centre + glm::vec2(third.x, -third.y), centre + glm::vec2(third.x, -third.y));
        const glm::vec3 scale = pointerIcon->GetTransform().LocalScale();
        // Mirrored, the pointer rests on the other side of the centre, at the same distance.
        const glm::vec2 rest(centre.x + (scale.x < 0.0f ? -third.x : third.x),
                             centre.y + (scale.y < 0.0f ? third.y : -third.y));
        pointerIcon->GetTransform().SetLocalPosition(
            glm::vec3(rest, pointerIcon->GetTransform().LocalPosition().z));
    }
    if (messageText) messageText->SetText(text);
    SetActive(messagePanel ? &messagePanel->Object() : nullptr, !text.empty());
    SetActive(giftPanel ? &giftPanel->Object() : nullptr, false);
    PlaceMessage();
}

void TutorialOverlay::ShowGift(const std::string& text) {
    if (!giftPanel || !giftText) return;
    giftText->SetText(text);
    // The panel must be active before PlaceMessage runs, or its height is not counted.
    SetActive(&giftPanel->Object(), true);
    PlaceMessage();
}

void TutorialOverlay::LayShades() {
    // The screen cut along every edge of the hole's parts; each cell outside them is dimmed,
    // the cells of a row joined where they meet.
    const engine::UiRect bounds = Padded(CanvasBounds(), SHADE_REACH);
    std::vector<float> xs{bounds.min.x, bounds.max.x}, ys{bounds.min.y, bounds.max.y};
    // Clamping keeps a hole that reaches past the bounds from widening the grid.
    for (const engine::UiRect& hole : _holes) {
        xs.insert(xs.end(), {std::clamp(hole.min.x, bounds.min.x, bounds.max.x),
                             std::clamp(hole.max.x, bounds.min.x, bounds.max.x)});
        ys.insert(ys.end(), {std::clamp(hole.min.y, bounds.min.y, bounds.max.y),
                             std::clamp(hole.max.y, bounds.min.y, bounds.max.y)});
    }
    std::sort(xs.begin(), xs.end());
    std::sort(ys.begin(), ys.end());
    // Equal edges are merged so that no cell has zero width or height.
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    const auto inHole = [&](glm::vec2 p) {
        return std::any_of(_holes.begin(), _holes.end(), [&](const engine::UiRect& h) {
            return p.x > h.min.x && p.x < h.max.x && p.y > h.min.y && p.y < h.max.y;
        });
    };
    size_t used = 0;
    // One hole inside the bounds gives three rows: the lowest and the highest each join into a
    // single shade, and the middle one leaves a shade on either side, four in all.
    for (size_t row = 0; row + 1 < ys.size(); ++row)
        for (size_t column = 0; column + 1 < xs.size();) {
            const float y = (ys[row] + ys[row + 1]) * 0.5f;
            if (inHole({(xs[column] + xs[column + 1]) * 0.5f, y})) {
                ++column;
                continue;
            }
            // end is the index of the shade's right edge. It moves on while the next cell is also
            // outside the hole, and the row continues from there.
            size_t end = column + 1;
            while (end + 1 < xs.size() && !inHole({(xs[end] + xs[end + 1]) * 0.5f, y}))
                ++end;
            if (used < shades.size()) {
                Place(*shades[used], {{xs[column], ys[row]}, {xs[end], ys[row + 1]}});
                SetActive(&shades[used]->Object(), true);
            }
            // Counted even when no shade is left to place, so that the warning can give the full
            // number needed.
            ++used;
            column = end;
        }
    if (used > shades.size())
        GetEngine().GetLog().Warning(
            fmt::format("tutorial: the dim needs {} shades, has {}", used, shades.size()));
    for (size_t i = used; i < shades.size(); ++i)
        SetActive(&shades[i]->Object(), false);
}

// Takes the extremes of the points the fingertip visits, so that one choice of mirroring holds for
// a whole swing. With the pivot on the picture's left edge and a width of 100, a fingertip at x =
// 500 reaches 600; past a bound of 540 it is mirrored. A scale of -1 flips the picture about its
// pivot, so the pivot itself stays put.
void TutorialOverlay::FacePointer(glm::vec2 lowest, glm::vec2 highest) {
    if (!pointerIcon) return;
    const engine::UiRect bounds = CanvasBounds();
    const glm::vec2 size = pointerIcon->Size(), pivot = pointerIcon->Pivot();
    // Unmirrored the picture hangs to the right of and below its fingertip.
    const bool left = highest.x + (1.0f - pivot.x) * size.x > bounds.max.x;
    const bool above = lowest.y - pivot.y * size.y < bounds.min.y;
    pointerIcon->GetTransform().SetLocalScale({left ? -1.0f : 1.0f, above ? -1.0f : 1.0f, 1.0f});
}

void TutorialOverlay::PlaceMessage() {
    const bool message = messagePanel && messagePanel->Object().ActiveSelf();
    const bool gift = giftPanel && giftPanel->Object().ActiveSelf();
    if ((!message && !gift) || _holes.empty()) return;
    const engine::UiRect bounds = CanvasBounds();
    // What the line must leave clear: the hole and the pointer beside it.
    engine::UiRect clear = _holes[0];
    for (const engine::UiRect& hole : _holes)
        clear = Union(clear, hole);
    if (pointerIcon && pointerIcon->Object().ActiveSelf())
        if (const std::optional<engine::UiRect> box = CanvasBox(*pointerIcon)) clear = Union(clear, *box);
    if (_swing) clear = Union(clear, *_swing);
    const float width = std::min(MESSAGE_WIDTH, bounds.Width() - 2.0f * EDGE_MARGIN);
    // With both panels showing this is 150 + 100 + 16 = 266.
    const float height =
        (message ? MESSAGE_HEIGHT : 0.0f) + (gift ? GIFT_HEIGHT : 0.0f) + (message && gift ? GIFT_GAP : 0.0f);
    const float top = bounds.max.y - TOP_BAND, bottom = bounds.min.y + EDGE_MARGIN;
    const float roomBelow = clear.min.y - MESSAGE_GAP - bottom;
    const float roomAbove = top - (clear.max.y + MESSAGE_GAP);
    // Below the hole unless only above has the room (the tab bar's steps point at the bottom).
    const bool below = roomBelow >= height || roomBelow >= roomAbove;
    float upper = below ? clear.min.y - MESSAGE_GAP : clear.max.y + MESSAGE_GAP + height;
    // The inner max keeps the clamp's limits in order when the space between bottom and top is
    // smaller than the panels; they then stand on bottom and may reach above top.
    upper = std::clamp(upper, bottom + height, std::max(bottom + height, top));
    const float x = std::clamp(clear.Center().x, bounds.min.x + EDGE_MARGIN + width * 0.5f,
                               bounds.max.x - EDGE_MARGIN - width * 0.5f);
    // The line next to the hole, the gift on its far side.
    engine::UiRect line{{x - width * 0.5f, upper - MESSAGE_HEIGHT}, {x + width * 0.5f, upper}};
    engine::UiRect present{{x - width * 0.35f, upper - GIFT_HEIGHT}, {x + width * 0.35f, upper}};
    // upper is the top of the whole stack. Below the hole the line keeps that place and the gift
    // goes under it. Above the hole the gift keeps it and the line moves down by 100 + 16 = 116,
    // which puts its lower edge MESSAGE_GAP above the hole unless upper was clamped.
    if (message && gift) {
        if (below) {
            present.min.y = line.min.y - GIFT_GAP - GIFT_HEIGHT;
            present.max.y = line.min.y - GIFT_GAP;
        } else {
            line.min.y -= GIFT_HEIGHT + GIFT_GAP;
            line.max.y -= GIFT_HEIGHT + GIFT_GAP;
        }
    }
    if (message) Place(*messagePanel, line);
    if (gift) Place(*giftPanel, present);
}

void TutorialOverlay::Hide() {
    StopPointerCycle();
    _holes.clear();
    _swing.reset();
    SetShown(false, false, false);
    SetActive(messagePanel ? &messagePanel->Object() : nullptr, false);
    SetActive(giftPanel ? &giftPanel->Object() : nullptr, false);
}

void TutorialOverlay::StartPointerCycle(engine::RectTransform* a, engine::RectTransform* b, float speed) {
    StopPointerCycle();
    if (!pointerIcon || !a || !b) return;
    const glm::vec2 from = WorldToCanvasPos(*a), to = WorldToCanvasPos(*b);
    // Mirroring is settled before the boxes below are measured, because it changes which area the
    // picture covers.
    FacePointer(glm::min(from, to), glm::max(from, to));
    _pointerCycleRoutine = StartRoutine(PointerCycleRoutine(from, to, speed));
    // The line keeps clear of the whole swing: the pointer's box at both ends.
    engine::Transform& pointer = pointerIcon->GetTransform();
    const float z = pointer.LocalPosition().z;
    // The pointer visits each end only to be measured, and finishes at from, where the swing
    // begins.
    pointer.SetLocalPosition(glm::vec3(to, z));
    _swing = CanvasBox(*pointerIcon);
    pointer.SetLocalPosition(glm::vec3(from, z));
    if (const std::optional<engine::UiRect> start = CanvasBox(*pointerIcon); start && _swing)
        _swing = Union(*_swing, *start);
    PlaceMessage();
}

void TutorialOverlay::StopPointerCycle() {
    if (_pointerCycleRoutine != 0) StopRoutine(_pointerCycleRoutine);
    _pointerCycleRoutine = 0;
}

// The id stays set if the routine is ended by anything other than StopPointerCycle, so the
// scheduler is asked as well.
bool TutorialOverlay::IsCycling() const {
    return _pointerCycleRoutine != 0 && GetEngine().Routines().IsRunning(_pointerCycleRoutine);
}

glm::vec2 TutorialOverlay::WorldToCanvasPos(const engine::RectTransform& target) const {
    // Corners 0 and 2 are diagonal, so their midpoint is the centre wherever the pivot lies.
    const auto corners = target.WorldCorners();
    return ToCanvas((corners[0] + corners[2]) * 0.5f).value_or(glm::vec2(0.0f));
}

// Has no end of its own, so it runs until it is stopped from outside. t is the share of the way
// from posA to posB. The pointer's transform is held by reference and must outlive the swing.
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
        // Overshoot is dropped at the turn: with steps of 0.1, a t of 0.95 becomes 1.05, is set to
        // 1, and the next frame gives 0.9.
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
