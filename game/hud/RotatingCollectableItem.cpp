/*
 * Gives the item one random size at start and sets it turning without end.
 */
#include "game/hud/RotatingCollectableItem.h"

#include "engine/core/Engine.h"
#include "engine/tween/TweenManager.h"

namespace game {

void RotatingCollectableItem::OnStart() {
    const float size = GetEngine().GetRandom().Range(minSize, maxSize);
    GetTransform().SetLocalScale(glm::vec3(size, size, 0.0f));
    // A full turn ends in the pose it began from, so restarting shows no jump.
    GetEngine()
        .Tweens()
        .RotateBy(GetTransform(), glm::vec3(0.0f, 0.0f, 360.0f), TURN_SECONDS)
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1, engine::LoopType::Restart);
}

} // namespace game
