#pragma once
// The trash's colour: it lights up while a tile is dragged and returns to its own colour after.
#include "engine/core/Component.h"

#include <glm/vec4.hpp>

namespace engine {
class Image;
}

namespace game {

class TrashCell : public engine::Component {
  public:
    engine::Image* cellImage = nullptr;
    glm::vec4 dragColor{1.0f, 0.4f, 0.35f, 1.0f};

    void OnEnable() override;
    void OnDragChangeColor();
    void ResetColor();

  private:
    glm::vec4 _baseColor{1.0f};
    bool _hasBaseColor = false; // nothing to return to before the trash was first shown
};

} // namespace game
