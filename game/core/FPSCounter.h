#pragma once
// A frame-time label in the corner of the screen: a running average of the real frame
// duration, shown as "16 ms (60 fps)". F3 shows and hides it.
#include "engine/core/Component.h"
#include "engine/core/GuiLayer.h"

#include <string>

namespace game {

class FPSCounter : public engine::Component {
  public:
    bool disable = false;   ///< designer-set: no label
    float smoothing = 0.1f; ///< weight of the newest frame in the running average
    float deltaTime = 0.0f; ///< running average of the frame time, in seconds
    engine::GuiStyle fpsStyle;
    /// Outlives the scene: F3 writes its choice here so the next scene keeps it (optional).
    bool* shown = nullptr;

    static constexpr engine::GuiRect LABEL_RECT{5.0f, 10.0f, 200.0f, 30.0f};

    void OnCreate() override;
    void OnUpdate() override;
    void OnGui(engine::GuiLayer& gui) override;

    /// The label text for an average frame time in seconds.
    static std::string Text(float deltaTime);
};

} // namespace game
