#include "engine/render/ParticleEmitter.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace engine {

namespace {
constexpr float GRAVITY = 9.81f;
}

void ParticleEmitter::OnCreate() {
    _random.Seed(0x9A27C1E5ull ^ Object().Id());
}

void ParticleEmitter::OnEnable() {
    if (playOnEnable) Play();
}

glm::vec3 ParticleEmitter::RandomDirection(float cosSpread, glm::quat rotation) {
    // Uniform over the spherical cap of the cone: cos(theta) uniform in [cos(spread), 1].
    const float cosTheta = _random.Range(cosSpread, 1.0f);
    const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    const float phi = _random.Range(0.0f, glm::two_pi<float>());
    const glm::vec3 local(sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta);
    return rotation * local;
}

void ParticleEmitter::Emit(int particles) {
    if (particles <= 0) return;
    Wake();
    const glm::vec3 origin = GetTransform().Position();
    // The same for every particle of the burst.
    const glm::quat rotation = GetTransform().Rotation();
    const float cosSpread = std::cos(glm::radians(std::clamp(spreadAngle, 0.0f, 180.0f)));
    // Grown the usual way: a trail emits every frame, and room for exactly this burst would
    // move every particle to a new block each time.
    const size_t needed = _particles.size() + static_cast<size_t>(particles);
    if (needed > _particles.capacity()) _particles.reserve(std::max(needed, 2 * _particles.capacity()));
    _movedUpTo.resize(_particles.size() + static_cast<size_t>(particles),
                      static_cast<uint32_t>(_steps.size()));
    for (int i = 0; i < particles; ++i) {
        Particle p;
        p.position = origin;
        p.velocity = RandomDirection(cosSpread, rotation) * speed *
                     (1.0f - _random.Range(0.0f, std::clamp(speedRandomness, 0.0f, 1.0f)));
        p.lifetime = lifetime * (1.0f - _random.Range(0.0f, std::clamp(lifetimeRandomness, 0.0f, 1.0f)));
        p.color = color;
        p.size = size;
        _particles.push_back(p);
        _lives.push_back({p.age, p.lifetime});
    }
}

void ParticleEmitter::OnUpdate() {
    if (_particles.empty() && !_stopPending) {
        Sleep(); // nothing to age and no stop action due until it plays again
        return;
    }
    const Time& time = GetEngine().GetTime();
    const float dt = unscaledTime ? time.UnscaledDeltaTime() : time.DeltaTime();
    if (dt <= 0.0f) return;
    for (size_t i = 0; i < _lives.size();) {
        Life& life = _lives[i];
        life.age += dt;
        if (life.age >= life.lifetime) {
            // Order does not matter: the front-end sorts what it blends.
            life = _lives.back();
            _particles[i] = _particles.back();
            _movedUpTo[i] = _movedUpTo.back();
            _lives.pop_back();
            _particles.pop_back();
            _movedUpTo.pop_back();
            continue;
        }
        ++i;
    }
    if (_particles.empty()) {
        _steps.clear();
    } else {
        _steps.push_back({dt, glm::vec3(0.0f, -GRAVITY * gravity, 0.0f)});
        if (_steps.size() >= MAX_PENDING_STEPS) CatchUp();
    }
    if (!_particles.empty() || !_stopPending) return;
    _stopPending = false;
    switch (stopAction) {
    case ParticleStopAction::None:
        break;
    case ParticleStopAction::Disable:
        Object().SetActive(false);
        break;
    case ParticleStopAction::Destroy:
        Object().Destroy();
        break;
    }
}

void ParticleEmitter::CatchUp() const {
    const size_t steps = _steps.size();
    for (size_t i = 0; i < _particles.size(); ++i) {
        const size_t first = _movedUpTo[i];
        _movedUpTo[i] = 0;
        if (first == steps) continue; // made after the last step: as it was emitted
        Particle& p = _particles[i];
        p.age = _lives[i].age;
        for (size_t s = first; s < steps; ++s) {
            p.velocity += _steps[s].pull * _steps[s].dt;
            p.position += p.velocity * _steps[s].dt;
        }
        const float k = p.age / p.lifetime;
        p.color = color + (endColor - color) * k;
        p.size = size + (endSize - size) * k;
    }
    _steps.clear();
}

} // namespace engine
