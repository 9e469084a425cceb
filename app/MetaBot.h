#pragma once
// The demo's spending between runs, done the way a careful player would, through the drill
// screen's own operations (its merge, its drops, its shop buttons), one line per action:
//
//   1. merge: while two drills of one level (below the top) exist, drop one onto the other;
//      an inventory drill goes onto an equal wagon drill first (upgrading it in place), else
//      the later inventory drill onto the earlier one.
//   2. fit: while the weakest drill among the existing wagons' cells is weaker than the best
//      inventory drill, drop that drill onto that wagon cell (a move, or a swap).
//   3. buy, in this fixed order, each once per pass while its button takes clicks: a new
//      wagon, a wagon tier, a new drill; a drill only while it costs at most a quarter of
//      the cheapest wagon or tier upgrade still on sale, so the savings for those grow.
//   The three steps repeat until a whole round does nothing.
//
// (A spin of the lucky wheel joins as a step of its own once the wheel exists.)
#include <ostream>
#include <string>

namespace engine {
class Engine;
}

namespace app {

class MetaBot {
  public:
    MetaBot(engine::Engine& engine, std::ostream& out) : _engine(engine), _out(out) {}

    /// All the spending after a run, on the menus; returns the number of actions taken.
    int Spend();
    /// "wagons 2 (tiers 1, 1), coins 40, inventory 0 2 0 ..., wagon cells 3 0 0 0 0,
    /// drill level 0 (1 bought), last unlocked 3, purchases 1 1 5": what the save holds, read
    /// from the live game. Empty before the drill screen exists.
    std::string StateText() const;

  private:
    int MergeEqualDrills();
    int FitBestDrills();
    int BuyAffordable();

    engine::Engine& _engine;
    std::ostream& _out;
};

} // namespace app
