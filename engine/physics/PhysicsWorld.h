#pragma once
// Physics world: colliders, bodies, queries and contact callbacks.
// TODO: colliders, bodies, broadphase, queries and callbacks.

namespace engine {

class Engine;

class PhysicsWorld {
public:
    explicit PhysicsWorld(Engine& engine) : _engine(engine) {}
    /// Advances bodies and finds contacts; no callback runs inside.
    void Step(float /*dt*/) {}
    /// Runs the trigger and contact callbacks found by the last step.
    void DispatchCallbacks() {}

private:
    [[maybe_unused]] Engine& _engine;
};

} // namespace engine
