#pragma once
// Makes the button on its object play a sound on every click, always (forced past the
// throttle).
#include "engine/core/Component.h"
#include "game/audio/SoundType.h"

namespace engine {
class Button;
}

namespace game {

class SoundButtonClick : public engine::Component {
  public:
    engine::Button* button = nullptr; ///< found on the object when created
    SoundType soundType = SoundType::MenuButtonClick;

    void OnCreate() override;
};

} // namespace game
