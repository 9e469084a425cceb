#pragma once
// A small object that travels to a collector point and reports when it arrives: experience
// gems and prize cards. It is collected (and destroyed) as soon as it is within 0.35 units of
// its collector, even during its opening hop; an item whose collector is gone stays inert.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

namespace game {

class CollectableItem : public engine::Component {
  public:
    static constexpr float COLLECT_DISTANCE = 0.35f; ///< world units
    static constexpr float JUMP_HEIGHT = 0.5f;       ///< world units
    static constexpr float JUMP_SECONDS = 0.7f;

    engine::Event<> onCollected; ///< raised once, on arrival
    float speed = 15.0f;         ///< world units per second of game time

    /// Starts towards the collector; with jump, after one hop in place.
    void Launch(engine::Transform* collectorUI, bool jump);

    void OnUpdate() override;

    bool IsMoving() const { return _isMoving; }

  private:
    engine::Transform* _collectorTransform = nullptr;
    engine::WeakRef<engine::GameObject> _collectorObject; // notices the collector's destruction
    bool _isMoving = false;
    bool _collected = false;
};

} // namespace game
