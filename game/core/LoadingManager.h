#pragma once
// The loading scene's only job: start the publisher SDK and, once it is ready, replace
// the loading scene with "GameScene".
#include "engine/core/Component.h"

namespace game {

class PublisherSdk;

class LoadingManager : public engine::Component {
  public:
    PublisherSdk* sdk = nullptr; ///< wired by the loading scene's builder

    /// Registers the ready listener, then initialises the SDK (in that order).
    void OnCreate() override;
    /// Lets the SDK deliver its callbacks while the game waits for it.
    void OnUpdate() override;
    /// The SDK's ready listener.
    void OnSdkReady();
};

} // namespace game
