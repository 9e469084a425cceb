/*
 * Swaps the drill model: the old copy is destroyed first, an empty prefab leaves none, and without
 * drillHolder this object is parent.
 */
#include "game/train/PlayerDrill.h"

#include "engine/core/Engine.h"

namespace game {

void PlayerDrill::SetDrill(const engine::Prefab<engine::Transform>& drillPrefab) {
    engine::Scene& scene = GetEngine().GetScene();
    if (currentDrill) scene.Destroy(currentDrill->Object());
    currentDrill = nullptr;
    if (!drillPrefab) return;
    currentDrill = &scene.Instantiate(drillPrefab, drillHolder ? drillHolder : &GetTransform());
}

} // namespace game
