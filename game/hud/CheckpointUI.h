#pragma once
// One checkpoint icon of a progress display: empty, selected or filled.
#include "engine/core/Component.h"

#include <string>

namespace engine {
class Image;
}

namespace game {

class CheckpointUI : public engine::Component {
  public:
    engine::Image* iconImage = nullptr;
    std::string filledSprite;
    std::string selectedSprite;
    std::string emptySprite;

    void Fill();
    void Empty();
    void Select();
};

} // namespace game
