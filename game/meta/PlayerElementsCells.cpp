#include "game/meta/PlayerElementsCells.h"

#include "game/core/G.h"
#include "game/meta/MergeCell.h"
#include "game/meta/MergeItemUi.h"
#include "game/train/PlayerWagons.h"

namespace game {

void PlayerElementsCells::OnStart() {
    for (MergeCell* cell : playerElementsCells)
        if (cell) cell->OnCellChanged.AddListener([this] { RefreshDrills(); });
    RefreshDrills();
}

void PlayerElementsCells::RefreshDrills() {
    PlayerWagons* wagons = G::I ? G::I->playerWagons : nullptr;
    if (!wagons) return;
    for (size_t i = 0; i < playerElementsCells.size(); ++i) {
        const MergeCell* cell = playerElementsCells[i];
        const int level = cell && cell->CurrentItem() ? cell->CurrentItem()->Lvl : 0;
        wagons->SetWagonDrill(static_cast<int>(i), level);
    }
}

} // namespace game
