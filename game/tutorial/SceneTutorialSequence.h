#pragma once
// One tutorial stage placed in the scene: its steps in order, raised when they are all done,
// and the pause before the follow-up stage.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/tutorial/TutorialStep.h"

#include <vector>

namespace game {

class SceneTutorialSequence : public engine::Component {
  public:
    TutorialStage stage = TutorialStage::DrillMenu;
    std::vector<TutorialStep> steps;
    engine::Event<> completeEvent; ///< raised when the last step is done
    float delay = 0.0f;            ///< seconds of game time between the last step and the follow-up
};

} // namespace game
