#pragma once
// The wagon drill cells in train order: cell i holds the drill of wagon i, and every change
// of any of them re-fits the train's drills. The cell of a wagon not bought yet is locked:
// it shows its lock and takes no drill until the wagon is bought.
#include "engine/core/Component.h"

#include <vector>

namespace game {

class MergeCell;

class PlayerElementsCells : public engine::Component {
  public:
    std::vector<MergeCell*> playerElementsCells; ///< designer-set; entry i is wagon i's cell

    void OnStart() override;
    /// Follows the wagons bought.
    void OnUpdate() override;
    /// Gives each wagon the level of its cell's tile (0 for an empty cell).
    void RefreshDrills();
    /// Locks the cells beyond the wagons owned and unlocks the others.
    void RefreshLocks();

  private:
    int _lockedFrom = -1; // the owned wagons the locks were last set for
};

} // namespace game
