#pragma once
// The loading scene's job: start the publisher SDK and, once it is ready, replace the
// loading scene with "GameScene", showing how far start-up has come meanwhile.
#include "engine/core/Component.h"

namespace engine {
class Image;
class Text;
} // namespace engine

namespace game {

class PublisherSdk;

class LoadingManager : public engine::Component {
  public:
    PublisherSdk* sdk = nullptr;            ///< wired by the loading scene's builder
    engine::Image* progressImage = nullptr; ///< a filled image; optional
    engine::Text* statusText = nullptr;     ///< what start-up is doing; optional

    static constexpr float STARTING_PROGRESS = 0.2f; // the SDK is starting
    static constexpr float LOADING_PROGRESS = 0.7f;  // the game scene is being built
    static constexpr const char* STARTING_TEXT = "Starting...";
    static constexpr const char* LOADING_TEXT = "Loading the game...";

    /// Registers the ready listener, then initialises the SDK (in that order).
    void OnCreate() override;
    /// Lets the SDK deliver its callbacks while the game waits for it.
    void OnUpdate() override;
    /// The SDK's ready listener.
    void OnSdkReady();
};

} // namespace game
