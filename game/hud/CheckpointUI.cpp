/*
 * Shows a checkpoint's state by swapping one icon's sprite; without an icon image the calls do
 * nothing.
 */
#include "game/hud/CheckpointUI.h"

#include "engine/ui/Image.h"

namespace game {

void CheckpointUI::Fill() {
    if (iconImage) iconImage->SetSprite(filledSprite);
}

void CheckpointUI::Empty() {
    if (iconImage) iconImage->SetSprite(emptySprite);
}

void CheckpointUI::Select() {
    if (iconImage) iconImage->SetSprite(selectedSprite);
}

} // namespace game
