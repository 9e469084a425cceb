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
//   4. spin: once the shop has nothing more to sell it, on the weapons screen: at most one
//      single spin per spending, and only with coins a careful player can spare, i.e. while
//      the spin costs at most a quarter of the cheapest wagon or tier upgrade still on sale
//      (any spin it can pay once both are sold out). It waits for the wheel to come to rest,
//      the copies to reach their cards and the next deal, clicking away the level-up window.
//
// Each screen is opened through the main menu's tabs, and the Battle tab is selected again at
// the end, so the next run starts from where a player presses start.
#include "game/menu/MainMenu.h"

#include <ostream>
#include <string>

namespace engine {
class Engine;
class RectTransform;
} // namespace engine

namespace app {

class MetaBot {
  public:
    /// step: seconds each frame stands for while the bot waits for the wheel.
    MetaBot(engine::Engine& engine, std::ostream& out, float step = 1.0f / 120.0f)
        : _engine(engine), _out(out), _step(step) {}

    /// All the spending after a run, on the menus; returns the number of actions taken.
    int Spend();
    /// "wagons 2 (tiers 1, 1), coins 40, inventory 0 2 0 ..., wagon cells 3 0 0 0 0,
    /// drill level 0 (1 bought), last unlocked 3, purchases 1 1 5, weapons Crossbow 1+4 Flamer
    /// 0+0 ...": what the save holds, read from the live game (a weapon as level+copies, from
    /// its card once the weapons screen has started, else from the saved list). Empty before
    /// the drill screen exists.
    std::string StateText() const;

    /// "Crossbow 1+4 Flamer 0+0 ...": each weapon's level and copies toward the next, as in
    /// StateText.
    std::string WeaponsText() const;
    /// Drops the drill of the cell at `from` onto the cell at `to`, as a drag on the drill
    /// screen does: into an empty cell it moves, onto an equal drill it merges, else the two
    /// swap. False when either is no cell of the screen or `from` holds no drill.
    bool Drag(const engine::RectTransform* from, const engine::RectTransform* to);

  private:
    int MergeEqualDrills();
    int FitBestDrills();
    int BuyAffordable();
    /// One spin of the wheel within the reserve, seen through to the next deal; 0 or 1.
    int Spin();
    /// Selects the main menu's tab (without a main menu, shows or hides the screen itself).
    void ShowTab(game::TabMenuItem::MenuType type);

    engine::Engine& _engine;
    std::ostream& _out;
    float _step;
};

} // namespace app
