#pragma once
// Spawns collectable items that all fly to one collector.
#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "game/hud/CollectableItem.h"

#include <functional>
#include <glm/vec2.hpp>

namespace game {

class ItemCollectorController : public engine::Component {
  public:
    engine::Prefab<CollectableItem> itemPrefab; ///< designer-set
    engine::Transform* itemCollector = nullptr;

    void SetCollector(engine::Transform* collector) { itemCollector = collector; }
    /// Makes count items at (x, y, 0) under the main camera, launches each towards the
    /// collector with a hop and runs action as each one arrives.
    void SpawnItem(glm::vec2 position, const std::function<void()>& action, int count);
};

} // namespace game
