#pragma once
// The tutorial's steps name the controls they point at; only a built "GameScene" has them.
#include "content/GameContent.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {
class Scene;
}

namespace game {

struct GameServices;
struct TutorialStep;

/// The steps of one stage with their controls found in the scene, or the error naming the
/// stage, the step and the control that is missing.
std::optional<content::ContentError> ResolveTutorialSteps(const engine::Scene& scene,
                                                          const content::TutorialConfig& tutorial,
                                                          const content::TutorialSequenceConfig& sequence,
                                                          std::vector<TutorialStep>& steps);

/// Builds "GameScene" once, on a store of its own, and checks that every control the tutorial
/// names is in it: the start-up check that turns a misspelt control into a content error
/// before the game touches its save.
std::optional<content::ContentError> CheckTutorialTargets(const GameServices& services);

} // namespace game
