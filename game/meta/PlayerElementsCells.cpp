/*
 * Mirrors the merge cells onto the train. A change in any cell re-reads them all, while the locks
 * are polled on each update against the number of saved wagons.
 */
#include "game/meta/PlayerElementsCells.h"

#include "game/core/G.h"
#include "game/core/SaveLoadSystem.h"
#include "game/meta/MergeCell.h"
#include "game/meta/MergeItemUi.h"
#include "game/train/PlayerWagons.h"

namespace game {

void PlayerElementsCells::OnStart() {
    for (MergeCell* cell : playerElementsCells)
        if (cell) cell->OnCellChanged.AddListener([this] { RefreshDrills(); });
    RefreshDrills();
    RefreshLocks();
}

void PlayerElementsCells::OnUpdate() {
    RefreshLocks();
}

void PlayerElementsCells::RefreshLocks() {
    const SaveLoadSystem* save = SaveLoadSystem::Instance();
    // Without a save (a scene of its own) every cell stays open.
    const int owned = save ? static_cast<int>(save->playerData.wagons.size())
                           : static_cast<int>(playerElementsCells.size());
    // This runs on each update, so the locks are touched only when the count has moved. The
    // initial -1 matches no size, which makes the first call set them.
    if (owned == _lockedFrom) return;
    _lockedFrom = owned;
    for (size_t i = 0; i < playerElementsCells.size(); ++i)
        if (MergeCell* cell = playerElementsCells[i]) {
            // With 3 wagons owned, cells 0 to 2 open and cell 3 onward lock.
            cell->isLocked = static_cast<int>(i) >= owned;
            cell->CheckLock();
        }
}

void PlayerElementsCells::RefreshDrills() {
    PlayerWagons* wagons = G::I ? G::I->playerWagons : nullptr;
    if (!wagons) return;
    for (size_t i = 0; i < playerElementsCells.size(); ++i) {
        const MergeCell* cell = playerElementsCells[i];
        // An empty or unset cell is still sent, as level 0.
        const int level = cell && cell->CurrentItem() ? cell->CurrentItem()->Lvl : 0;
        wagons->SetWagonDrill(static_cast<int>(i), level);
    }
}

} // namespace game
