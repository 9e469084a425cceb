#pragma once
// The demo player: plays one run of the current level the way a new player would. The first
// start of a fresh save goes straight into the run; on a save that has played before it
// presses start. During the run it uses the drill boost whenever the train is held up and a
// charge is ready, and it taps a card of every offer as soon as the card window takes taps,
// chosen by its card policy. The headless demo, the run's end-to-end test and the run
// benchmark all drive a game with it.
#include "app/CardPolicy.h"
#include "engine/core/GameObject.h"
#include "game/core/BigValue.h"
#include "game/weapons/WeaponType.h"

#include <cstdint>

#include <cstdint>
#include <ostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace content {
struct WeaponsConfig;
}
namespace engine {
class Engine;
}
namespace game {
class LevelCheckpoint;
class UpgradesWindow;
class WeaponUpgrade;
} // namespace game

namespace app {

class GameSession;
struct HeadlessOptions;

/// Game seconds after which a demo without a frame limit gives up on a run that never ends.
inline constexpr double DEMO_GIVE_UP_SECONDS = 1800.0;

/// The greedy policy's estimate of what a card adds to the train's damage per second to the
/// crowd it expects (EXPECTED_CROWD). A weapon's damage per second is its level damage × fire
/// rate × projectiles per volley (at least 1) × the enemies each shot hits in that crowd
/// (HitsPerShot) × its kind's run damage and fire-rate factors; a saw counts once per
/// available wagon. A tier card gains the difference between the kind's next tier and its current one
/// (a new kind: all of its first tier; a drone: the whole new drone, as earlier drones stay).
/// A damage or fire-rate card gains its value × the kind's damage per second at factors 1; a
/// range card half of that.
double CardGain(const game::WeaponUpgrade& card, const content::WeaponsConfig& weapons);

/// The headless demo: plays one run, printing a progress line about once a second of game
/// time and then the result to `progress`. A negative frame count means "until the run
/// ends". Returns the exit code: 0 once the run ended, EXIT_DEMO_UNFINISHED when it did not
/// end in time (or a tutorial step waited for something the demo cannot do).
///
/// Whatever the mode, a tutorial step on screen is completed the way it asks (TutorialBot):
/// its button tapped through the hole, the merge grid's steps dragged from the pointer's start
/// to its end, the wheel's copies watched onto their card; each stage whose steps all ended so
/// prints "tutorial: <stage>: <steps> completed". The card window and the end menu, which sit
/// above the tutorial's dim, go first.
///
/// With meta, each run is followed by the menus' tutorial, if it has a stage to show, and
/// then by the spending (MetaBot), every action printed. With career the same happens
/// quietly: one line per run ("career: run 3: playing world 1 (Quarry), level 2 of 5: won,
/// coins 84 paid (balance 130), cards Crossbow 0+4 ...") and, at the end, the world and
/// level the save stands at. A career ends early once it has won the last level of the last
/// world: the game is finished. With a record path, each run appends one JSON line there (see
/// CareerRecord in Demo.cpp) for the balance simulator.
int RunDemo(GameSession& session, const HeadlessOptions& options, std::ostream& progress);

class DemoPlayer {
  public:
    enum class Outcome { Running, Won, Lost };

    /// weapons: the designer data of the weapon kinds, which the greedy policy reads; without
    /// it greedy takes the first card.
    explicit DemoPlayer(engine::Engine& engine, CardPolicy policy = CardPolicy::Greedy,
                        const content::WeaponsConfig* weapons = nullptr)
        : _engine(engine), _policy(policy), _weapons(weapons) {}

    /// Looks at the game after a frame and acts for the next one. Returns false once the run
    /// is over and its end menu shows.
    bool AfterFrame();

    Outcome GetOutcome() const { return _outcome; }
    bool RunStarted() const { return _started; }
    /// Coins the end of the run added to the balance.
    const game::BigValue& CoinsPaid() const { return _coinsPaid; }
    /// Game seconds from the start of the run to its end menu.
    double RunSeconds() const { return _endTime - _startTime; }
    int BoostsUsed() const { return _boostsUsed; }
    /// Enemies killed in the run so far.
    int Kills() const;
    /// Enemies killed in the whole run, once it has ended.
    int KillsAtEnd() const { return _kills; }
    /// The cards taken, in order, as "Crossbow" or "Crossbow: Damage +15%".
    const std::vector<std::string>& CardsTaken() const { return _cardsTaken; }
    /// The world and level the run plays, 0-based, and whether they are the game's last.
    int World() const { return _world; }
    int Level() const { return _level; }
    bool LastLevel() const { return _lastLevel; }

    /// "12.3 m of 25.0 m, checkpoints 1/2, run level 3, run coins 14, kills 3, train hp
    /// 180/200"; empty before the run starts.
    std::string ProgressText() const;
    /// "won in 63.4 s of game time, 57 coins paid (balance 57), 3 boosts, 12 kills, cards:
    /// Crossbow, Flamer, Crossbow: Damage +15%".
    std::string ResultText() const;

  private:
    void Start();
    void Play();
    /// Taps a card when the card window takes taps; true while the window shows.
    bool ChooseCard();

    engine::Engine& _engine;
    engine::WeakRef<game::UpgradesWindow> _window;
    /// The run's checkpoints, laid out when the level starts: found once, not at every report.
    mutable std::optional<std::vector<engine::WeakRef<game::LevelCheckpoint>>> _checkpoints;
    CardPolicy _policy;
    const content::WeaponsConfig* _weapons;
    std::vector<std::string> _cardsTaken;
    Outcome _outcome = Outcome::Running;
    bool _started = false;
    game::BigValue _balanceBefore;
    game::BigValue _coinsPaid;
    double _startTime = 0.0;
    double _endTime = 0.0;
    int _boostsUsed = 0;
    int _kills = 0; // at the end of the run
    int _world = 0;
    int _level = 0;
    bool _lastLevel = false;
};

} // namespace app
