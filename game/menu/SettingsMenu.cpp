/*
 * Keeps the settings panel, the stored settings and the running game in step. The toggles and the
 * frame cap each copy the current settings, change one field and pass the copy to Store, which
 * saves it, applies it and redraws the labels. Volumes take another path: the sliders write
 * straight to the audio manager and are read back from it. Creation wires the controls and applies
 * what is stored, so the settings work before the panel is first opened.
 */
#include "game/menu/SettingsMenu.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/core/SaveLoadSystem.h"

#include <algorithm>
#include <fmt/format.h>

namespace game {

namespace {

const char* OnOff(bool on) {
    return on ? "On" : "Off";
}

AudioManager* Audio() {
    return AudioManager::instance.Get();
}

} // namespace

void SettingsMenu::OnCreate() {
    if (musicSlider) musicSlider->onValueChanged.AddListener([this](float v) { SetMusicVolume(v); });
    if (soundSlider) soundSlider->onValueChanged.AddListener([this](float v) { SetSoundVolume(v); });
    const SettingsData& settings = SaveLoadSystem::CurrentSettings();
    // The toggles read the stored value at click time, not at creation, so each click flips
    // whatever is current.
    if (damageNumbersButton)
        damageNumbersButton->onClick.AddListener(
            [this] { SetDamageNumbers(!SaveLoadSystem::CurrentSettings().damageNumbers); });
    if (reducedEffectsButton)
        reducedEffectsButton->onClick.AddListener(
            [this] { SetReducedEffects(!SaveLoadSystem::CurrentSettings().reducedEffects); });
    if (frameCapButton) frameCapButton->onClick.AddListener([this] { NextFrameCap(); });
    if (fullscreenButton)
        fullscreenButton->onClick.AddListener(
            [this] { SetFullscreen(!SaveLoadSystem::CurrentSettings().fullscreen); });
    if (closeButton) closeButton->onClick.AddListener([this] { Hide(); });
    // The transfer is tested only here, so it must be assigned before OnCreate runs; set later, it
    // leaves both buttons without a listener.
    if (exportButton && transfer) exportButton->onClick.AddListener([this] { transfer->Export(); });
    if (importButton && transfer) importButton->onClick.AddListener([this] { transfer->Import(); });
    Apply(settings);
    ShowValues();
}

void SettingsMenu::Show() {
    // Read again at each opening, so changes made while the panel was hidden show up.
    ShowValues();
    if (menu) menu->SetActive(true);
}

void SettingsMenu::Hide() {
    if (menu) menu->SetActive(false);
}

bool SettingsMenu::IsShown() const {
    return menu && menu->ActiveSelf();
}

void SettingsMenu::SetMusicVolume(float value) {
    if (AudioManager* audio = Audio()) audio->SetVolume(std::clamp(value, 0.0f, 1.0f), MixerGroup::Music);
}

void SettingsMenu::SetSoundVolume(float value) {
    if (AudioManager* audio = Audio()) audio->SetVolume(std::clamp(value, 0.0f, 1.0f), MixerGroup::Sound);
}

void SettingsMenu::SetDamageNumbers(bool shown) {
    // A full copy, because Store saves the whole record: the fields not touched here must keep
    // their current values.
    SettingsData data = SaveLoadSystem::CurrentSettings();
    data.damageNumbers = shown;
    Store(data);
}

void SettingsMenu::SetReducedEffects(bool reduced) {
    SettingsData data = SaveLoadSystem::CurrentSettings();
    data.reducedEffects = reduced;
    Store(data);
}

void SettingsMenu::NextFrameCap() {
    SettingsData data = SaveLoadSystem::CurrentSettings();
    const auto& caps = SettingsData::FRAME_CAPS;
    const auto at = std::find(caps.begin(), caps.end(), data.frameCap);
    // Steps to the following cap and wraps at the end: 30 gives 60, and the last entry gives the
    // first. A stored cap that is not in the list also restarts at the first. The end test comes
    // first, since advancing past the end would be invalid.
    data.frameCap = at == caps.end() || at + 1 == caps.end() ? caps.front() : *(at + 1);
    Store(data);
}

void SettingsMenu::SetFullscreen(bool fullscreen) {
    SettingsData data = SaveLoadSystem::CurrentSettings();
    data.fullscreen = fullscreen;
    Store(data);
}

void SettingsMenu::ShowTransferResult(const std::string& text) {
    if (transferText) transferText->SetText(text);
}

const char* SettingsMenu::FrameCapName(int frameCap) {
    switch (frameCap) {
    case 30:
        return "30";
    case 60:
        return "60";
    case 120:
        return "120";
    // Zero, the uncapped setting, lands here, as does any value not offered.
    default:
        return "None";
    }
}

// Saving comes before ShowValues, which reads the settings back from the save system instead of
// taking this data.
void SettingsMenu::Store(const SettingsData& data) {
    if (SaveLoadSystem* save = SaveLoadSystem::Instance()) save->SaveSettings(data);
    Apply(data);
    ShowValues();
}

void SettingsMenu::Apply(const SettingsData& data) {
    // The desktop host paces its frames by the target frame rate (0: no cap) and follows the
    // full-screen wish; a headless run ignores both.
    GetEngine().GetTime().SetTargetFrameRate(data.frameCap);
    if (fullscreenWanted) *fullscreenWanted = data.fullscreen;
}

void SettingsMenu::ShowValues() {
    const SettingsData& data = SaveLoadSystem::CurrentSettings();
    if (AudioManager* audio = Audio()) {
        // Set without notifying, otherwise the refresh would call the volume setters through the
        // listeners added in OnCreate. Without an audio manager the sliders stay where they are
        // while the labels still update.
        if (musicSlider) musicSlider->SetValueWithoutNotify(audio->GetSavedValue(MixerGroup::Music));
        if (soundSlider) soundSlider->SetValueWithoutNotify(audio->GetSavedValue(MixerGroup::Sound));
    }
    if (damageNumbersText)
        damageNumbersText->SetText(fmt::format("Damage numbers: {}", OnOff(data.damageNumbers)));
    if (reducedEffectsText)
        reducedEffectsText->SetText(fmt::format("Reduced effects: {}", OnOff(data.reducedEffects)));
    if (frameCapText) frameCapText->SetText(fmt::format("Frame cap: {}", FrameCapName(data.frameCap)));
    if (fullscreenText) fullscreenText->SetText(fmt::format("Full screen: {}", OnOff(data.fullscreen)));
}

} // namespace game
