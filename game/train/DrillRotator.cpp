/*
 * Scales the turn by frame time, so spin speed ignores the frame rate.
 */
#include "game/train/DrillRotator.h"

#include "engine/core/Engine.h"

namespace game {

void DrillRotator::OnUpdate() {
    if (!rotatingPart) return;
    rotatingPart->Rotate(rotationVector * rotationSpeed * GetEngine().GetTime().DeltaTime());
}

} // namespace game
