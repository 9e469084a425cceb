#pragma once
// Base of the collider components. A collider takes part in queries and contacts while its
// object is active and it is enabled; it registers with the world in OnEnable and leaves it
// in OnDisable (and in its destructor, for teardown without hooks).
//
// Centre and size are in the object's local space: the object's world scale scales them and
// its world rotation turns them (a sphere takes the largest scale axis).
#include "engine/core/Component.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/WorldShape.h"

#include <cstdint>
#include <glm/vec3.hpp>

namespace engine {

class PhysicsWorld;
class RigidBody;

class Collider : public Component {
  public:
    ~Collider() override;

    /// A trigger reports overlaps (OnTriggerEnter) but never pushes or is pushed.
    bool IsTrigger() const { return _trigger; }
    void SetTrigger(bool trigger);
    /// Centre in the object's local space, metres.
    glm::vec3 Center() const { return _center; }
    void SetCenter(glm::vec3 center);

    /// World-axis bounding box of the collider as it stands now (also while disabled).
    engine::Bounds Bounds() const;
    /// The shape in world space as it stands now.
    virtual WorldShape ComputeWorldShape() const = 0;

    /// The body that moves this collider: the first enabled RigidBody on this object or an
    /// ancestor, or nullptr for a static collider.
    RigidBody* AttachedBody() const;
    /// True while the collider is in the world (active, enabled, not destroyed).
    bool IsRegistered() const { return _proxy >= 0; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  protected:
    /// Subclasses call this after a change of size, so the world picks it up.
    void ShapeChanged();

  private:
    friend class PhysicsWorld;
    void Leave();

    PhysicsWorld* _world = nullptr; // set while registered
    int32_t _proxy = -1;            // slot in the world while registered
    bool _trigger = false;
    glm::vec3 _center{0.0f};
};

} // namespace engine
