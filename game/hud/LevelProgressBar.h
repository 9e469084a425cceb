#pragma once
// The level's progress on a vertical track: the start at the top, the finish at the bottom,
// a train icon that moves down as the train advances, checkpoint icons that fill once passed
// (and stay filled), and the distance travelled in metres.
#include "engine/core/Component.h"
#include "engine/core/Scene.h"

#include <vector>

namespace engine {
class Image;
class RectTransform;
class Text;
} // namespace engine

namespace game {

class CheckpointUI;

class LevelProgressBar : public engine::Component {
  public:
    // Designer references, set by the scene.
    engine::RectTransform* playerIcon = nullptr;
    engine::RectTransform* finishIcon = nullptr;
    engine::Prefab<CheckpointUI> checkPointIconPrefab;
    engine::Text* metersText = nullptr;
    engine::Image* fillerImage = nullptr;

    /// Once per level: the distance to the finish and the distances of the progress points
    /// from the start (the last is the finish), world units.
    void Setup(float totalDistance, std::vector<float> checkpointDistances);
    /// The train's distance from the start, world units.
    void UpdatePlayerPosition(float currentDistance);

    const std::vector<CheckpointUI*>& Checkpoints() const { return _checkpoints; }

  private:
    /// Vertical anchored position of a distance on the bar.
    float PositionOf(float distance) const;

    engine::RectTransform* _barRect = nullptr;
    float _totalDistance = 0.0f;
    std::vector<float> _checkpointDistances;
    std::vector<CheckpointUI*> _checkpoints;
    std::vector<bool> _checkpointFilled;
};

} // namespace game
