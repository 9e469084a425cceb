#pragma once
// One page of the world map: the world's picture with a mark for a passed or a locked world.
// The picture is drawn from the world's own data: its ground under a sky of its colour, and a
// row of its blocks in the proportions its levels draw them, so every world gets a picture of
// its own without one being painted for it.
#include "engine/core/Component.h"

#include <glm/vec4.hpp>
#include <string>
#include <vector>

namespace content {
struct LevelBlock;
struct WorldConfig;
} // namespace content

namespace engine {
class GameObject;
class Image;
class RawImage;
} // namespace engine

namespace game {

class MapPreview : public engine::Component {
  public:
    enum class MapState { Current = 0, Passed = 1, Locked = 2 };

    engine::Image* previewImage = nullptr;
    engine::GameObject* lockImage = nullptr;
    engine::GameObject* completeImage = nullptr;

    // The picture drawn from the world's data (all optional).
    engine::Image* skyImage = nullptr;
    engine::RawImage* groundImage = nullptr;
    std::vector<engine::Image*> blockImages; ///< left to right

    /// Shows the picture; the lock for Locked, the complete mark for Passed, neither for Current.
    void Setup(const std::string& sprite, MapState state);
    /// Draws the world's picture: its sky tinted `sky`, its ground texture and its blocks.
    void ShowWorld(const content::WorldConfig& world, glm::vec4 sky);

    /// `count` block textures in the proportions of the blocks' drop chances, the kinds mixed
    /// through the row rather than grouped, the same row every time.
    static std::vector<std::string> BlockRow(const std::vector<content::LevelBlock>& blocks, size_t count);
};

} // namespace game
