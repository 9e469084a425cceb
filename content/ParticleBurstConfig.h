#pragma once
// A one-shot burst of particles, as a designer sets it: a death, a muzzle flash, an
// explosion, the puffs a projectile leaves behind.
#include <glm/vec4.hpp>

namespace content {

struct ParticleBurstConfig {
    int count = 20;             // particles; 0 is no burst
    float speed = 4.0f;         // world units per second
    float lifetime = 0.6f;      // seconds
    float size = 0.25f;         // diameter at birth, world units
    float spreadAngle = 180.0f; // degrees about the emitter's forward; 180 is every way
    float gravity = 1.0f;       // multiple of the world's gravity; dust falls, a flash may not
    glm::vec4 color{1.0f};
    glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
    bool additive = false; // glows (flames, sparks) rather than covers (dust, smoke)
};

} // namespace content
