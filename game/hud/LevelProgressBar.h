#pragma once
// The level's progress on a vertical track, filling the way the train moves on the screen:
// the start at the bottom, the finish at the top, a train icon that moves up as the train
// advances, checkpoint icons that fill once passed
// (and stay filled), and the distance travelled in metres.
#include "engine/core/Component.h"
#include "engine/core/Scene.h"

#include <glm/vec2.hpp>
#include <limits>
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
    /// The train's distance from the start, world units. Costs next to nothing when the
    /// distance shown does not change (a stopped train, a run that is over).
    void UpdatePlayerPosition(float currentDistance);

    const std::vector<CheckpointUI*>& Checkpoints() const { return _checkpoints; }

  private:
    /// Vertical anchored position of a distance on the bar.
    float PositionOf(float distance) const;
    /// Lays the bar out again when the screen or the bar's own rect changed since the last
    /// time: its height and where the train icon sits at anchored height 0. Walking up the
    /// layout to the canvas every frame would cost more than the rest of the bar.
    void RefreshLayout();

    engine::RectTransform* _barRect = nullptr;
    float _totalDistance = 0.0f;
    std::vector<float> _checkpointDistances;
    std::vector<CheckpointUI*> _checkpoints;
    std::vector<bool> _checkpointFilled;

    float _shownDistance = std::numeric_limits<float>::quiet_NaN(); // none yet
    double _shownTenths = std::numeric_limits<double>::quiet_NaN(); // the tenth of a metre the label shows
    char _shownSeparator = '\0';
    // The layout as last computed, and what it depends on.
    bool _laidOut = false;
    glm::vec2 _layoutScreen{0.0f};
    glm::vec2 _layoutSizeDelta{0.0f}, _layoutAnchorMin{0.0f}, _layoutAnchorMax{0.0f};
    float _height = 0.0f;
    float _iconOriginY = 0.0f; // the icon's local y at anchored y 0
};

} // namespace game
