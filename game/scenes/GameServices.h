#pragma once
// What the host hands the game for the whole process: things that outlive every scene.

namespace content {
struct GameContent;
}

namespace game {

class PublisherSdk;
class SaveTransfer;
struct SoundLibrary;

struct GameServices {
    /// Always the safe wrapper (SafePublisherSdk) around the host's SDK.
    PublisherSdk* sdk = nullptr;
    /// The designer data, loaded and checked before the first scene (see content::LoadGameContent).
    const content::GameContent* content = nullptr;
    /// Every clip, rendered once per process; without it the scene has no audio objects.
    const SoundLibrary* sounds = nullptr;
    /// Whether the frame-time label shows; F3 flips it, and it stays flipped across scene
    /// loads. Without it the label starts hidden in every scene.
    bool* frameTimeShown = nullptr;
    /// The player's full-screen setting, for a host with a window to follow; without it
    /// the setting is stored and nothing else happens.
    bool* fullscreenWanted = nullptr;
    /// The host's export and import of the save, which the settings screen offers; without
    /// it the screen has no such buttons.
    SaveTransfer* saveTransfer = nullptr;
};

} // namespace game
