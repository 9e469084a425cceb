#pragma once
// A body that moves the colliders on its object and below it. A dynamic (non-kinematic)
// body is moved by the world: every fixed step its velocity gains gravity (when it uses
// gravity) and carries it along, and its solid colliders are pushed out of other solids.
// A kinematic body is moved by game code through its transform; it still makes its
// colliders raise trigger and contact callbacks.
#include "engine/core/Component.h"

#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

namespace engine {

class PhysicsWorld;

class RigidBody : public Component {
  public:
    ~RigidBody() override;

    /// Metres per second, world space.
    glm::vec3 Velocity() const { return _velocity; }
    void SetVelocity(glm::vec3 velocity) { _velocity = velocity; }
    /// On by default; the world's gravity is added to the velocity every fixed step.
    bool UseGravity() const { return _useGravity; }
    void SetUseGravity(bool useGravity) { _useGravity = useGravity; }
    /// Off by default. A kinematic body is never moved or pushed by the world.
    bool IsKinematic() const { return _kinematic; }
    void SetKinematic(bool kinematic);
    /// Off by default. A continuous dynamic body is swept along its path each step, so that
    /// it meets every trigger and stops at the first solid on the way however fast it flies.
    /// (Kinematic bodies are tested where game code puts them.)
    bool IsContinuous() const { return _continuous; }
    void SetContinuous(bool continuous) { _continuous = continuous; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    friend class PhysicsWorld;
    void Leave();

    PhysicsWorld* _world = nullptr; // set while registered
    size_t _bodyIndex = 0;          // its place in the world's list of bodies, while registered
    glm::vec3 _velocity{0.0f};
    bool _useGravity = true;
    bool _kinematic = false;
    bool _continuous = false;
    // The world's slots of this body's colliders: rebuilt each step, and between steps also
    // every slot that has found this body since (so it may name a few that left).
    std::vector<uint32_t> _proxies;
};

} // namespace engine
