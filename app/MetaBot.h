#pragma once
// The demo's spending between runs, through the drill screen's and the weapons screen's own
// operations (their merge, drops, shop buttons and wheel), one line per action. Two profiles:
//
// Careful (the default), the way a careful player spends:
//   1. merge: while two drills of one level (below the top) exist, drop one onto the other;
//      an inventory drill goes onto an equal wagon drill first (upgrading it in place), else
//      the later inventory drill onto the earlier one.
//   2. fit: while the weakest drill among the existing wagons' cells is weaker than the best
//      inventory drill, drop that drill onto that wagon cell (a move, or a swap).
//   3. buy, in this fixed order, each once per pass while its button takes clicks: a new
//      wagon, a wagon tier, a new drill. A drill and a spin are bought only with coins a
//      careful player can spare: 40 % of what each run paid goes to them and the rest is
//      saved for wagons and tiers, as long as one of those is on sale (after that, every
//      coin). A drill only while it adds more strength per coin than a spin of the wheel.
//   The three steps repeat until a whole round does nothing.
//   4. spin, on the weapons screen, while a spin adds more strength per coin than a drill and
//      fits the spare coins: the ten-times spin when it fits (ten prizes for nine), else a
//      single one while saving for the train; once the train is sold out it waits for the
//      ten-times spin. It waits for the wheel to come to rest, the copies to reach their cards and
//      the next deal, clicking away the level-up window; then the drill screen again, from 1.
//
// Casual: steps 1 and 2, then purchases in a fixed turn: a new wagon, a wagon tier, a new
// drill, a single spin, a new wagon again, and so on, each bought as soon as the coins cover
// it and waited for until then (one sold out passes its turn).
//
// Strength (TrainStrength) is what the careful player weighs: the product of the train's hit
// points over a new train's, its weapons' level damage over their first level's (the mean over
// the kinds of the worlds reached), and its wagons' drill damage over bare drills'. A drill's
// gain is the damage it adds to the weakest wagon drill once merged up to it (its share of the
// next level up there); a spin's is the mean over the wheel's dealt prizes of the level damage
// the copies add (every 15 copies a level).
//
// Each screen is opened through the main menu's tabs, and the Battle tab is selected again at
// the end, so the next run starts from where a player presses start.
#include "game/core/BigValue.h"
#include "game/menu/MainMenu.h"

#include <ostream>
#include <string>
#include <vector>

namespace engine {
class Engine;
class RectTransform;
} // namespace engine

namespace app {

class MetaBot {
  public:
    /// step: seconds each frame stands for while the bot waits for the wheel.
    MetaBot(engine::Engine& engine, std::ostream& out, float step = 1.0f / 120.0f, bool casual = false)
        : _engine(engine), _out(out), _step(step), _casual(casual) {}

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
    /// The train's strength as the careful player weighs it (see above); 1 for a new train.
    double TrainStrength() const;
    /// What the last Spend bought, in order: "wagon", "tier", "drill", "spin", "spin x10".
    const std::vector<std::string>& Bought() const { return _bought; }
    /// Drops the drill of the cell at `from` onto the cell at `to`, as a drag on the drill
    /// screen does: into an empty cell it moves, onto an equal drill it merges, else the two
    /// swap. False when either is no cell of the screen or `from` holds no drill.
    bool Drag(const engine::RectTransform* from, const engine::RectTransform* to);

  private:
    int MergeEqualDrills();
    int FitBestDrills();
    int BuyAffordable();
    /// The casual player's spending: the next of a wagon, a tier, a drill and a spin in turn,
    /// waiting for the coins of each (one sold out passes its turn).
    int SpendInTurn();
    /// The careful player's spins (see above); the number of spins bought.
    int SpinWhileWorthIt();
    /// One spin of the wheel, seen through to the next deal; 0 or 1.
    int Spin(bool x10);
    /// Strength per coin of the next drill and of a single spin (relative gains per coin).
    double DrillGainPerCoin() const;
    double SpinGainPerCoin() const;
    /// Whether the careful player can spare the price now; Pay takes it from the spare coins.
    bool Spare(const game::BigValue& price) const;
    void Pay(const game::BigValue& price);
    /// Selects the main menu's tab (without a main menu, shows or hides the screen itself).
    void ShowTab(game::TabMenuItem::MenuType type);

    engine::Engine& _engine;
    std::ostream& _out;
    float _step;
    bool _casual;
    std::vector<std::string> _bought;
    int _turn = 0; // the casual player's next purchase
    game::BigValue _spare;                // coins the careful player may spend on drills and spins
    game::BigValue _balanceAfterSpending; // to tell what the next run paid
};

} // namespace app
