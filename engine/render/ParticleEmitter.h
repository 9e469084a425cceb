#pragma once
// Particle bursts. Play() emits a burst at the object's world position; the emitter moves the
// particles on the engine's time (scaled unless told otherwise) and the front-end only draws
// them: position, colour and size per particle, camera-facing. An idle emitter sleeps (the
// frame's updates pass it by) until it plays or emits again.
//
// Only a particle's age decides when it dies, so a frame ages the particles and notes its
// step; their motion, colour and size are worked out when someone looks (Particles()), by
// replaying the noted steps in order, the very arithmetic a frame by frame update does. The
// ages a frame works on are kept apart from the rest of each particle, eight to a cache line,
// and written into the particles when someone looks. A
// headless run, where nobody looks, never moves a particle; a drawn one moves each once a
// frame, as before. A particle that lives long unseen is brought up to date every
// MAX_PENDING_STEPS frames, so the notes stay small.
//
// Effects made as copies of a template play when they become active (playOnEnable) and end
// themselves with stopAction: a muzzle flash that is re-activated at every volley hides its
// object when done; a block's burst destroys its copy.
#include "engine/core/Component.h"
#include "engine/core/Random.h"

#include <cstdint>
#include <glm/ext/quaternion_float.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

namespace engine {

struct Particle {
    glm::vec3 position{0.0f}; ///< world units
    glm::vec3 velocity{0.0f}; ///< world units per second
    glm::vec4 color{1.0f};    ///< current colour (interpolated over its life)
    float size = 0.0f;        ///< current diameter, world units
    float age = 0.0f;         ///< seconds
    float lifetime = 1.0f;    ///< seconds
};

enum class ParticleStopAction { None, Disable, Destroy };

class ParticleEmitter : public Component {
  public:
    int count = 20;                             ///< particles per burst
    float speed = 4.0f;                         ///< initial speed, world units per second
    float speedRandomness = 0.5f;               ///< each particle's speed is speed × (1 − r .. 1)
    float lifetime = 0.8f;                      ///< seconds
    float lifetimeRandomness = 0.3f;            ///< each particle lives lifetime × (1 − r .. 1)
    float size = 0.25f;                         ///< diameter at birth, world units
    float endSize = 0.05f;                      ///< diameter at death
    glm::vec4 color{1.0f};                      ///< colour at birth
    glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f}; ///< colour at death
    float gravity = 1.0f; ///< multiple of 9.81 world units per second², pulling along −Y
    /// Half-angle in degrees of the cone around the object's forward axis that particles
    /// leave along; 180 sends them every way.
    float spreadAngle = 180.0f;
    /// Texture of each particle's camera-facing quad; empty draws a soft round dot.
    std::string texture;
    /// Blended additively (flashes, sparks) rather than over what is behind.
    bool additive = false;
    bool playOnEnable = true;
    bool unscaledTime = false;
    ParticleStopAction stopAction = ParticleStopAction::None;

    /// Emits one burst of `count` particles.
    void Play() {
        _stopPending = true;
        Wake();
        Emit(count);
    }
    void Emit(int particles);
    /// Removes every particle (no stop action).
    void Clear() {
        _particles.clear();
        _movedUpTo.clear();
        _lives.clear();
        _steps.clear();
        _stopPending = false;
    }
    /// Some particle is still alive.
    bool IsAlive() const { return !_particles.empty(); }
    /// The live particles, moved up to the last frame.
    const std::vector<Particle>& Particles() const {
        if (!_steps.empty()) CatchUp();
        return _particles;
    }

    void OnCreate() override;
    void OnEnable() override;
    void OnUpdate() override;

    /// Frames noted before every particle is brought up to date unseen.
    static constexpr size_t MAX_PENDING_STEPS = 512;

  private:
    /// A particle's age and lifetime, what a frame reads of it.
    struct Life {
        float age = 0.0f;      ///< seconds
        float lifetime = 1.0f; ///< seconds
    };
    /// One frame's motion, not yet applied to the particles.
    struct Step {
        float dt = 0.0f;      ///< seconds
        glm::vec3 pull{0.0f}; ///< gravity's acceleration during it
    };

    glm::vec3 RandomDirection(float cosSpread, glm::quat rotation);
    /// Applies the noted steps to every particle and forgets them.
    void CatchUp() const;

    // Mutable: looking at the particles brings them up to date.
    mutable std::vector<Particle> _particles;
    mutable std::vector<uint32_t> _movedUpTo; // per particle, the first step not applied to it
    std::vector<Life> _lives;                 // per particle; its age is the particle's own once caught up
    mutable std::vector<Step> _steps;
    bool _stopPending = false; // a burst was played and its stop action has not run yet
    Random _random;            // its own stream, so effects never shift the game's random draws
};

} // namespace engine
