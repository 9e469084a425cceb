#pragma once
// The wagon drill cells in train order: cell i holds the drill of wagon i, and every change
// of any of them re-fits the train's drills.
#include "engine/core/Component.h"

#include <vector>

namespace game {

class MergeCell;

class PlayerElementsCells : public engine::Component {
  public:
    std::vector<MergeCell*> playerElementsCells; ///< designer-set; entry i is wagon i's cell

    void OnStart() override;
    /// Gives each wagon the level of its cell's tile (0 for an empty cell).
    void RefreshDrills();
};

} // namespace game
