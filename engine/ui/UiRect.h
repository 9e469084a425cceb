#pragma once
// An axis-aligned rectangle of the UI model, in canvas units (or whatever space its owner names).
#include <glm/vec2.hpp>

namespace engine {

struct UiRect {
    glm::vec2 min{0.0f, 0.0f};
    glm::vec2 max{0.0f, 0.0f};

    float Width() const { return max.x - min.x; }
    float Height() const { return max.y - min.y; }
    glm::vec2 Size() const { return max - min; }
    glm::vec2 Center() const { return (min + max) * 0.5f; }
    /// Left and bottom edges are inside, right and top edges are not, so rects that share an
    /// edge never both claim a point on it.
    bool Contains(glm::vec2 p) const { return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y; }
};

} // namespace engine
