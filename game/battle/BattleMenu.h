#pragma once
// The battle tab's start screen. Its start button leaves the menus for a run; the very first
// start of the game skips the menus and goes straight into a run.
#include "engine/core/Component.h"

namespace engine {
class Button;
class GameObject;
} // namespace engine

namespace game {

class BattleManager;

class BattleMenu : public engine::Component {
  public:
    // Designer references, set by the scene.
    engine::Button* startButton = nullptr;
    BattleManager* battleManager = nullptr;
    engine::GameObject* metaCanvas = nullptr; // the menus
    engine::GameObject* menuCamera = nullptr;
    engine::GameObject* battleCamera = nullptr;

    /// Hides the menus and starts a run.
    void StartBattle();
    /// The first start goes into a run at once; later starts show the drill menu's tutorial.
    void CheckTutorial();

    void OnStart() override;
};

} // namespace game
