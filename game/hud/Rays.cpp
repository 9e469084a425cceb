/*
 * Spins its object on each update and runs an endless scale pulse for as long as it is enabled.
 */
#include "game/hud/Rays.h"

#include "engine/core/Engine.h"
#include "engine/tween/TweenManager.h"

namespace game {

void Rays::OnEnable() {
    // The pulse has no end of its own, so a leftover one would compete with the new one for the
    // same scale.
    _scaleTween.Kill();
    GetTransform().SetLocalScale(glm::vec3(minScale));
    _scaleTween = GetEngine()
                      .Tweens()
                      .Scale(GetTransform(), maxScale, scaleDuration)
                      .SetEase(engine::Ease::InOutSine)
                      .SetLoops(-1, engine::LoopType::Yoyo)
                      .SetRealTime();
}

void Rays::OnUpdate() {
    GetTransform().Rotate(glm::vec3(0.0f, 0.0f, rotationSpeed));
}

void Rays::OnDisable() {
    _scaleTween.Kill();
}

} // namespace game
