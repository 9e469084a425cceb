#pragma once
// The demo player: plays one run of the current level the way a new player would. The first
// start of a fresh save goes straight into the run; on a save that has played before it
// presses start. During the run it uses the drill boost whenever the train is held up and a
// charge is ready. The headless demo, the run's end-to-end test and the run benchmark all
// drive a game with it.
#include "game/core/BigValue.h"
#include "game/weapons/WeaponType.h"

#include <cstdint>
#include <ostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Engine;
}

namespace app {

class GameSession;
struct HeadlessOptions;

/// Game seconds after which a demo without a frame limit gives up on a run that never ends.
inline constexpr double DEMO_GIVE_UP_SECONDS = 1800.0;

/// A turret kind by its name, in any case ("crossbow", "MiniGun"); none for other names and
/// for the kinds that are not turrets.
std::optional<game::WeaponType> ParseTurretKind(std::string_view name);

/// The headless demo: plays one run, printing a progress line about once a second of game
/// time and then the result to `progress`. A negative frame count means "until the run
/// ends". Returns the exit code: 0 once the run ended, EXIT_DEMO_UNFINISHED when it did not
/// end in time.
int RunDemo(GameSession& session, const HeadlessOptions& options, std::ostream& progress);

class DemoPlayer {
  public:
    enum class Outcome { Running, Won, Lost };

    /// weapons: turret kinds mounted on free wagons at tier 0 when the run starts.
    explicit DemoPlayer(engine::Engine& engine, std::vector<game::WeaponType> weapons = {})
        : _engine(engine), _weapons(std::move(weapons)) {}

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

    /// "12.3 m of 25.0 m, checkpoints 1/2, run coins 14, kills 3, train hp 180/200"; empty
    /// before the run starts.
    std::string ProgressText() const;
    /// "won in 63.4 s of game time, 57 coins paid (balance 57), 3 boosts, 12 kills".
    std::string ResultText() const;

  private:
    void Start();
    void Play();

    engine::Engine& _engine;
    std::vector<game::WeaponType> _weapons;
    Outcome _outcome = Outcome::Running;
    bool _started = false;
    game::BigValue _balanceBefore;
    game::BigValue _coinsPaid;
    double _startTime = 0.0;
    double _endTime = 0.0;
    int _boostsUsed = 0;
    int _kills = 0; // at the end of the run
};

} // namespace app
