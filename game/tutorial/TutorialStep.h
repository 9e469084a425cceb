#pragma once
// One step of a tutorial stage: the control it points at, how the pointer moves and what
// completes it. The scene builder fills it from the designers' file; the controls it names
// belong to the scene.
#include "content/TutorialConfig.h"
#include "game/core/BigValue.h"

#include <string>
#include <vector>

namespace engine {
class Button;
class RectTransform;
} // namespace engine

namespace game {

using content::TutorialStage;
using content::TutorialStageName;

struct TutorialStep {
    std::string stepName;                    ///< how other code completes it ("MergeDrill", "SetDrill")
    engine::RectTransform* target = nullptr; ///< the hole is cut around it
    std::vector<engine::RectTransform*> alsoInHole; ///< the hole covers these too (a drag's two ends)
    bool enablePointer = true;
    bool hideOverlay = false; ///< no dimmed background: hole and pointer only
    bool useCycle = false;    ///< the pointer swings from cyclePointA to cyclePointB and back
    engine::RectTransform* cyclePointA = nullptr;
    engine::RectTransform* cyclePointB = nullptr;
    float cycleSpeed = 1.0f; ///< full sweeps per second
    bool waitForCondition = true;
    engine::Button* completionButton = nullptr; ///< a click on it completes the step
    BigValue requiredCoins;                     ///< the balance is raised to this for the step
    std::string text;                           ///< the line shown beside the hole
};

} // namespace game
