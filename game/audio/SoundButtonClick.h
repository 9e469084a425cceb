#pragma once
// Makes the button on its object play a sound on every click, always (forced past the
// throttle).
#include "engine/core/Component.h"
#include "game/audio/SoundType.h"

namespace engine {
class Button;
class Scene;
} // namespace engine

namespace game {

class SoundButtonClick : public engine::Component {
  public:
    engine::Button* button = nullptr; ///< found on the object when created
    SoundType soundType = SoundType::MenuButtonClick;

    void OnCreate() override;

    /// Gives every button of the scene (active or not) that has no click sound the default
    /// one. Scene builders call it last, so that no button they make is silent.
    static void AddToEveryButton(engine::Scene& scene);
};

} // namespace game
