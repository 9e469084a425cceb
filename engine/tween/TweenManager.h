#pragma once
// Tweens. TODO: the tween kinds, easing, loops.

namespace engine {

class Engine;

class TweenManager {
public:
    explicit TweenManager(Engine& engine) : _engine(engine) {}
    void Update(float /*scaledDelta*/, float /*unscaledDelta*/) {}

private:
    [[maybe_unused]] Engine& _engine;
};

} // namespace engine
