/*
 * Jolts the camera around a stored rest position and lets the sway die away. Shake sets the
 * strength and the time left, and OnLateUpdate uses that time up frame by frame. The last step
 * puts the camera exactly back at rest.
 */
#include "game/hud/CameraShake.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "game/core/SaveLoadSystem.h"

#include <algorithm>
#include <cmath>

namespace game {

void CameraShake::ShakeMainCamera(engine::Engine& engine, float strength) {
    if (engine::Camera* camera = engine::Camera::Main(engine))
        if (auto* shake = camera->Object().GetComponent<CameraShake>()) shake->Shake(strength);
}

void CameraShake::OnCreate() {
    _rest = GetTransform().LocalPosition();
}

void CameraShake::Shake(float strength) {
    if (SaveLoadSystem::CurrentSettings().reducedEffects || strength <= 0.0f) return;
    // Mid-shake the local position already contains the offset, so taking it as rest then would
    // leave the camera displaced.
    if (_timeLeft <= 0.0f) _rest = GetTransform().LocalPosition();
    // What is left of a running shake can outweigh a weaker hit: strength 2.5 at half time counts
    // as 1.25 against 1.
    _strength = std::max(_strength * _timeLeft / duration, strength);
    _timeLeft = duration;
}

void CameraShake::OnLateUpdate() {
    if (_timeLeft <= 0.0f) return;
    // Real time: a hit that freezes the run (the last wagon, a level-up) still settles.
    const float delta = GetEngine().GetTime().UnscaledDeltaTime();
    _timeLeft = std::max(0.0f, _timeLeft - delta);
    _phase += delta * frequency * 6.2831853f;
    const float fade = _timeLeft / duration;
    const float reach = amplitude * _strength * fade * fade;
    // Incommensurate sines: an irregular sway without a random generator.
    _offset = reach * glm::vec3(std::sin(_phase) * 0.8f + std::sin(_phase * 2.3f) * 0.2f,
                                std::sin(_phase * 1.7f + 1.3f) * 0.7f, std::sin(_phase * 0.9f + 2.1f) * 0.3f);
    if (_timeLeft <= 0.0f) {
        _offset = glm::vec3(0.0f);
        _strength = 0.0f;
    }
    GetTransform().SetLocalPosition(_rest + _offset);
}

} // namespace game
