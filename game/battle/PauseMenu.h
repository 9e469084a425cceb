#pragma once
// The pause button and its menu: pausing freezes the run; exit ends it as a loss, with the
// end menu one frame later and the run's coins still paid.
#include "engine/core/Component.h"

namespace engine {
class Button;
class GameObject;
} // namespace engine

namespace game {

class PauseMenu : public engine::Component {
  public:
    engine::GameObject* menu = nullptr; // the pause panel
    engine::Button* pauseButton = nullptr;
    engine::Button* continueBtn = nullptr;
    engine::Button* exitBtn = nullptr;

    void Show();
    void Hide();
    void Continue();
    void Exit();

    void OnStart() override;
    /// Escape pauses a running battle and resumes it again, like the buttons.
    void OnUpdate() override;
};

} // namespace game
