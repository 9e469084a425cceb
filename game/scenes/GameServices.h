#pragma once
// What the host hands the game for the whole process: things that outlive every scene.

namespace game {

class PublisherSdk;

struct GameServices {
    /// Always the safe wrapper (SafePublisherSdk) around the host's SDK.
    PublisherSdk* sdk = nullptr;
    // Later: the loaded content records.
};

} // namespace game
