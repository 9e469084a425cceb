#pragma once
// The audio model. TODO: clips, sources, mixer, backends.

namespace engine {

class Engine;

class AudioSystem {
public:
    explicit AudioSystem(Engine& engine) : _engine(engine) {}
    void Update() {}

private:
    [[maybe_unused]] Engine& _engine;
};

} // namespace engine
