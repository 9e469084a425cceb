/*
 * Hooks a click listener onto the button beside this component. The listener reads soundType at
 * each click, so a type changed after creation takes effect.
 */
#include "game/audio/SoundButtonClick.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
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

void SoundButtonClick::AddToEveryButton(engine::Scene& scene) {
    // Buttons that already have the component keep their own sound type, and a second call adds
    // nothing to them.
    for (engine::Button* button : scene.FindObjectsOfType<engine::Button>(true))
        if (!button->GetComponent<SoundButtonClick>()) button->Object().AddComponent<SoundButtonClick>();
}

} // namespace game
