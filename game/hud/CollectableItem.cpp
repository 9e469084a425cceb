/*
 * Flies an object to a collector and raises an event on arrival. Launch stores the collector and
 * allows movement, at once or when the hop completes. OnUpdate then steps towards the collector's
 * current position, so a moving one is followed.
 */
#include "game/hud/CollectableItem.h"

#include "engine/core/Engine.h"
#include "engine/tween/TweenManager.h"

#include <glm/geometric.hpp>

namespace game {

void CollectableItem::Launch(engine::Transform* collectorUI, bool jump) {
    _collectorTransform = collectorUI;
    _collectorObject = collectorUI ? &collectorUI->Object() : nullptr;
    if (!jump) {
        _isMoving = true;
        return;
    }
    engine::Transform& transform = GetTransform();
    // The hop dies with the item, so its completion never outlives this component.
    GetEngine()
        .Tweens()
        .Jump(transform, transform.Position(), JUMP_HEIGHT, 1, JUMP_SECONDS)
        .OnComplete([this] { _isMoving = true; });
}

void CollectableItem::OnUpdate() {
    // The weak reference is tested first because the raw transform pointer dangles once the
    // collector is gone.
    if (_collected || !_collectorObject) return;
    engine::Transform& transform = GetTransform();
    const glm::vec3 target = _collectorTransform->Position();
    if (_isMoving) {
        const glm::vec3 position = transform.Position();
        const glm::vec3 toTarget = target - position;
        const float distance = glm::length(toTarget);
        const float step = speed * GetEngine().GetTime().DeltaTime();
        // Landing on the target prevents overshoot and a division by zero distance. With a step of
        // 0.3 and 0.9 to go, it covers a third.
        transform.SetPosition(distance <= step ? target : position + toTarget * (step / distance));
    }
    if (glm::length(target - transform.Position()) < COLLECT_DISTANCE) {
        _collected = true;
        onCollected.Invoke();
        Object().Destroy();
    }
}

} // namespace game
