/*
 * Starts scale tweens on a given transform through its engine's tween service and returns the
 * handle to the caller.
 */
#include "game/hud/UiAnimationUtils.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TweenManager.h"

namespace game {

engine::TweenHandle UiAnimationUtils::PopupAnimation(engine::Transform& transform, float startScale,
                                                     float scaleFactor, float duration) {
    engine::TweenManager& tweens = transform.Object().GetEngine().Tweens();
    engine::Transform* target = &transform;
    // The grow tween dies with its object, so the completion never sees a dead transform.
    return tweens.Scale(transform, startScale * scaleFactor, duration).OnComplete([target, startScale] {
        // A separate tween, started only on completion: with a start of 1 and a factor of 1.2 the
        // scale reaches 1.2, then returns to 1. Settings changed on the returned handle do not
        // carry over to it.
        target->Object().GetEngine().Tweens().Scale(*target, startScale, POPUP_RETURN_SECONDS);
    });
}

engine::TweenHandle UiAnimationUtils::FadeInScaleAnimation(engine::Transform& transform, float duration,
                                                           float localScale) {
    // Read before the next line zeroes the scale, or a negative localScale would grow to nothing.
    const float target = localScale >= 0.0f ? localScale : transform.LocalScale().x;
    transform.SetLocalScale(glm::vec3(0.0f));
    return transform.Object().GetEngine().Tweens().Scale(transform, target, duration);
}

} // namespace game
