#include "game/core/FPSCounter.h"

#include "engine/core/Engine.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace game {

void FPSCounter::OnCreate() {
    fpsStyle.fontSize = 24;
    fpsStyle.textColor = {1.0f, 1.0f, 1.0f, 1.0f};
    fpsStyle.alignment = engine::TextAnchor::UpperRight;
}

void FPSCounter::OnUpdate() {
    // Real time: the label measures the machine, not the game's speed-up or pause.
    deltaTime += (GetEngine().GetTime().UnscaledDeltaTime() - deltaTime) * smoothing;
    if (GetEngine().GetInput().GetKeyDown(engine::Key::F3)) {
        disable = !disable;
        if (shown) *shown = !disable;
    }
}

std::string FPSCounter::Text(float deltaTime) {
    // Whole numbers, halves rounded away from zero.
    const double ms = std::round(static_cast<double>(deltaTime * 1000.0f));
    const double fps = std::round(static_cast<double>(1.0f / std::max(deltaTime, 0.0001f)));
    return fmt::format("{:.0f} ms ({:.0f} fps)", ms, fps);
}

void FPSCounter::OnGui(engine::GuiLayer& gui) {
    if (disable) return;
    gui.AddLabel(LABEL_RECT, Text(deltaTime), fpsStyle);
}

} // namespace game
