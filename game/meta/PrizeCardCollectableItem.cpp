/*
 * Puts the given sprite on the item's image, if set.
 */
#include "game/meta/PrizeCardCollectableItem.h"

#include "engine/ui/Image.h"

namespace game {

void PrizeCardCollectableItem::SetSprite(const std::string& sprite) {
    if (image) image->SetSprite(sprite);
}

} // namespace game
