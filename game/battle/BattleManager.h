#pragma once
// The run: starts it, counts its coins, and ends it once, as a win at the finish or a loss
// when the train is destroyed or the player leaves. The moment it ends, everything it earned
// (the next level after a win, the run's coins) is stored in one write, and only then
// reported; after the end delay the end menu shows the reward and the game freezes until
// continue reloads the scene.
#include "engine/core/Component.h"
#include "game/core/BigValue.h"
#include "game/terrain/RunCoins.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {
class GameObject;
class Text;
} // namespace engine

namespace game {

class EndMenu;
class LevelManager;
class PlayerWagons;

class BattleManager : public engine::Component, public RunCoins {
  public:
    static constexpr float END_DELAY = 1.2f;          // seconds of game time from win or loss to the end menu
    static constexpr float FIRST_WEAPON_DELAY = 1.2f; // seconds from the start to the first upgrade choice
    static constexpr glm::vec4 COINS_COLOR{1.0f, 0.92156863f, 0.015686275f, 1.0f};
    static constexpr float COINS_MESSAGE_LIFETIME = 1.0f;

    // Designer references, set by the scene.
    engine::GameObject* battleCanvas = nullptr; // hidden until a run starts
    LevelManager* levelManager = nullptr;
    PlayerWagons* playerWagons = nullptr;
    EndMenu* endMenu = nullptr;
    engine::Text* coinsText = nullptr; // the run's coin counter

    /// Coins earned in this run (never saved); setting them shows them in the counter.
    const BigValue& Coins() const { return _coins; }
    void SetCoins(const BigValue& coins);

    void StartBattle();
    /// Adds to the run's coins; a positive amount also rises as "+N" from the position.
    void AddCoins(const BigValue& coins, glm::vec3 position) override;
    /// The finish was reached. The train goes on until the end menu freezes the game.
    void Win();
    /// The run is lost; a forced loss (leaving through the pause menu) ends it a frame later.
    void Lose(bool force);
    void RestartScene();

    bool IsRunning() const { return _running; }
    /// Win or Lose has started the end; a run ends only once.
    bool HasEnded() const { return _ended; }
    /// The run ended in a win.
    bool HasWon() const { return _won; }
    /// The end menu shows and holds the game still: from then until the scene reloads nothing
    /// may set the time scale above 0. (Between the end and the menu, the end's delay needs
    /// the game's time to run.)
    bool EndMenuShown() const { return _endMenuShown; }

    void OnCreate() override;

  private:
    engine::Routine FirstWeaponRoutine();
    /// Reward and delay are taken when the end starts: coins earned during the delay show
    /// in the counter but are not paid. The routine only shows: the reward is stored already.
    engine::Routine EndRoutine(BigValue reward, float delay);
    /// Stores the run's end (level after a win, coins paid into the balance), then reports it.
    void StoreRunEnd(bool won, const BigValue& reward);

    BigValue _coins;
    bool _running = false;
    bool _ended = false;
    bool _won = false;
    bool _endMenuShown = false;
};

} // namespace game
