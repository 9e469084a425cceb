#pragma once
// The drill holder of a wagon: shows one drill model at a time.
#include "engine/core/Component.h"
#include "engine/core/Scene.h"

namespace game {

class PlayerDrill : public engine::Component {
  public:
    engine::Transform* currentDrill = nullptr; // the model now shown; may be none
    engine::Transform* drillHolder = nullptr;  // drill models are made under it

    /// Replaces the model shown by a fresh copy of the template, placed as the template says.
    void SetDrill(const engine::Prefab<engine::Transform>& drillPrefab);
};

} // namespace game
