#pragma once
// The smallest UI scenes the UI tests share: an overlay canvas, boxes on it, and pointer gestures.
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <glm/vec2.hpp>
#include <string>

namespace uitest {

constexpr float FRAME = 1.0f / 60.0f;

inline engine::RectTransform& MakeCanvas(engine::Engine& engine, std::string name = "canvas",
                                         int sortOrder = 0) {
    auto& rect = engine::RectTransform::Create(engine.GetScene(), std::move(name));
    rect.Object().AddComponent<engine::Canvas>().SetSortOrder(sortOrder);
    return rect;
}

/// A centre-anchored box at a position relative to the parent's centre, with an Image.
inline engine::RectTransform& MakeBox(engine::Engine& engine, engine::RectTransform& parent, std::string name,
                                      glm::vec2 position, glm::vec2 size) {
    auto& rect = engine::RectTransform::Create(engine.GetScene(), std::move(name), parent);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    rect.Object().AddComponent<engine::Image>();
    return rect;
}

inline void Tap(engine::Engine& engine, glm::vec2 at) {
    engine.GetInput().PressPointer(at);
    engine.GetInput().ReleasePointer(at);
    engine.Frame(FRAME);
}

/// Presses at from, moves to to in steps (one frame each), releases there.
inline void DragTo(engine::Engine& engine, glm::vec2 from, glm::vec2 to, int steps = 4) {
    engine.GetInput().PressPointer(from);
    engine.Frame(FRAME);
    for (int i = 1; i <= steps; ++i) {
        engine.GetInput().SetPointerPosition(from + (to - from) *
                                                        (static_cast<float>(i) / static_cast<float>(steps)));
        engine.Frame(FRAME);
    }
    engine.GetInput().ReleasePointer(to);
    engine.Frame(FRAME);
}

} // namespace uitest
