#pragma once
// One page of the world map: the world's picture with a mark for a passed or a locked world.
#include "engine/core/Component.h"

#include <string>

namespace engine {
class GameObject;
class Image;
} // namespace engine

namespace game {

class MapPreview : public engine::Component {
  public:
    enum class MapState { Current = 0, Passed = 1, Locked = 2 };

    engine::Image* previewImage = nullptr;
    engine::GameObject* lockImage = nullptr;
    engine::GameObject* completeImage = nullptr;

    /// Shows the picture; the lock for Locked, the complete mark for Passed, neither for Current.
    void Setup(const std::string& sprite, MapState state);
};

} // namespace game
