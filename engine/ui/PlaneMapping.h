#pragma once
// The projective map from a rect's local plane to the screen, built from where four local
// points land. Under any camera (orthographic overlay or perspective) a plane maps to the
// screen by such a map, so four points fix it exactly and it can be inverted to take a screen
// point back to the plane. This is how the UI answers "where on this element is the pointer"
// knowing only how to project world points, not how to cast rays.
#include <array>
#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>
#include <optional>

namespace engine {

class PlaneMapping {
  public:
    /// local[i] lands on screen[i]; the four local points must span a quadrilateral (any three
    /// not on one line). Returns none when the screen quadrilateral is degenerate.
    static std::optional<PlaneMapping> FromPoints(const std::array<glm::vec2, 4>& local,
                                                  const std::array<glm::vec2, 4>& screen);

    std::optional<glm::vec2> ScreenToLocal(glm::vec2 screen) const;

  private:
    glm::dmat3 _screenToLocal{1.0};
};

} // namespace engine
