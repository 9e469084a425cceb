#include "game/audio/SoundButtonClick.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/audio/SoundManager.h"

namespace game {

void SoundButtonClick::OnCreate() {
    button = GetComponent<engine::Button>();
    if (!button) {
        GetEngine().GetLog().Warning("SoundButtonClick on \"" + Object().Name() +
                                     "\": no button on the object");
        return;
    }
    // The button lives on this object, so the listener never outlives this component.
    button->onClick.AddListener([this] { SoundManager::PlaySound(soundType, nullptr, true); });
}

} // namespace game
