#pragma once
// The settings screen, reached from the main menu and from the pause menu: music and sound
// volumes (kept by the audio manager), damage numbers, reduced effects, a frame cap and full
// screen. Every change is stored at once and takes effect at once; the stored settings take
// effect when the screen is created, at every load of the scene.
#include "engine/core/Component.h"

#include <string>

namespace engine {
class Button;
class GameObject;
class Slider;
class Text;
} // namespace engine

namespace game {

struct SettingsData;

/// A host's way to move the save out of the game and back in (the browser's page: a download
/// and a file picker). The settings screen offers it only where the host has one.
class SaveTransfer {
  public:
    virtual ~SaveTransfer() = default;
    virtual void Export() = 0;
    virtual void Import() = 0;
};

class SettingsMenu : public engine::Component {
  public:
    engine::GameObject* menu = nullptr; // the panel; hidden until shown
    engine::Slider* musicSlider = nullptr;
    engine::Slider* soundSlider = nullptr;
    engine::Button* damageNumbersButton = nullptr;
    engine::Text* damageNumbersText = nullptr;
    engine::Button* reducedEffectsButton = nullptr;
    engine::Text* reducedEffectsText = nullptr;
    engine::Button* frameCapButton = nullptr;
    engine::Text* frameCapText = nullptr;
    engine::Button* fullscreenButton = nullptr; // absent where no window can go full screen
    engine::Text* fullscreenText = nullptr;
    engine::Button* closeButton = nullptr;
    engine::Button* exportButton = nullptr; // with importButton, only where the host moves saves
    engine::Button* importButton = nullptr;
    engine::Text* transferText = nullptr; // what the last export or import did
    SaveTransfer* transfer = nullptr;
    /// The host's full-screen wish, which the desktop host follows; absent headless.
    bool* fullscreenWanted = nullptr;

    void Show();
    void Hide();
    bool IsShown() const;

    void SetMusicVolume(float value);
    void SetSoundVolume(float value);
    void SetDamageNumbers(bool shown);
    void SetReducedEffects(bool reduced);
    /// The next of the offered caps (30, 60, 120, none, then 30 again).
    void NextFrameCap();
    void SetFullscreen(bool fullscreen);

    /// Says what an export or import did (or why it did nothing) under their buttons.
    void ShowTransferResult(const std::string& text);

    /// "30", "60", "120" or "None".
    static const char* FrameCapName(int frameCap);

    void OnCreate() override;

  private:
    void Store(const SettingsData& data);
    void Apply(const SettingsData& data);
    void ShowValues();
};

} // namespace game
