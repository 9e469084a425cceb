#include "game/menu/MapPreview.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

namespace game {

void MapPreview::Setup(const std::string& sprite, MapState state) {
    if (previewImage) previewImage->SetSprite(sprite);
    if (lockImage) lockImage->SetActive(state == MapState::Locked);
    if (completeImage) completeImage->SetActive(state == MapState::Passed);
}

} // namespace game
