#pragma once
// The retained UI model's pointer routing. TODO: canvases, hit-testing, drag and drop.

namespace engine {

class Engine;

class UiSystem {
public:
    explicit UiSystem(Engine& engine) : _engine(engine) {}
    void ProcessPointer() {}

private:
    [[maybe_unused]] Engine& _engine;
};

} // namespace engine
