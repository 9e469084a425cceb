#pragma once
// The demo player: plays one run of the current level the way a new player would. The first
// start of a fresh save goes straight into the run; on a save that has played before it
// presses start. During the run it uses the drill boost whenever the train is held up and a
// charge is ready. The headless demo, the run's end-to-end test and the run benchmark all
// drive a game with it.
#include "game/core/BigValue.h"

#include <cstdint>
#include <ostream>
#include <string>

namespace engine {
class Engine;
}

namespace app {

class GameSession;
struct HeadlessOptions;

/// Game seconds after which a demo without a frame limit gives up on a run that never ends.
inline constexpr double DEMO_GIVE_UP_SECONDS = 1800.0;

/// The headless demo: plays one run, printing a progress line about once a second of game
/// time and then the result to `progress`. A negative frame count means "until the run
/// ends". Returns the exit code: 0 once the run ended, EXIT_DEMO_UNFINISHED when it did not
/// end in time.
int RunDemo(GameSession& session, const HeadlessOptions& options, std::ostream& progress);

class DemoPlayer {
  public:
    enum class Outcome { Running, Won, Lost };

    explicit DemoPlayer(engine::Engine& engine) : _engine(engine) {}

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

    /// "12.3 m of 25.0 m, checkpoints 1/2, run coins 14"; empty before the run starts.
    std::string ProgressText() const;
    /// "won in 63.4 s of game time, 57 coins paid (balance 57), 3 boosts".
    std::string ResultText() const;

  private:
    void Start();
    void Play();

    engine::Engine& _engine;
    Outcome _outcome = Outcome::Running;
    bool _started = false;
    game::BigValue _balanceBefore;
    game::BigValue _coinsPaid;
    double _startTime = 0.0;
    double _endTime = 0.0;
    int _boostsUsed = 0;
};

} // namespace app
