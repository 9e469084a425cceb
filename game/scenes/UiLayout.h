#pragma once
// Laying out the screens of "GameScene" in the canvas's reference units: an element placed
// by one anchor point (anchors and pivot together), and one stretched over its parent.
#include <glm/vec2.hpp>
#include <string>

namespace engine {
class RectTransform;
class Scene;
} // namespace engine

namespace game {

struct Layout {
    glm::vec2 anchor{0.5f, 0.5f}; // anchors and pivot together
    glm::vec2 position{0.0f};
    glm::vec2 size{100.0f};
};

engine::RectTransform& Element(engine::Scene& scene, const std::string& name, engine::RectTransform& parent,
                               const Layout& layout);
/// Stretched over the whole parent.
engine::RectTransform& FullScreen(engine::Scene& scene, const std::string& name,
                                  engine::RectTransform& parent);

} // namespace game
