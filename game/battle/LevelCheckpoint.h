#pragma once
// A checkpoint or the finish line on the track. The first wagon to reach it starts the next
// enemy stage, or wins the run at the finish; it fires once.
#include "engine/core/Component.h"

namespace game {

class LevelCheckpoint : public engine::Component {
  public:
    static constexpr const char* TRAIN_TAG = "Base"; // the tag of the train's colliders

    bool finish = false; // the finish line rather than a checkpoint

    bool Activated() const { return _activated; }

    void OnTriggerEnter(engine::Collider& other) override;

  private:
    bool _activated = false;
};

} // namespace game
