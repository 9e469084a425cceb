#pragma once
// The input model: keys that went down in this frame and the pointer (mouse or touch), in
// screen pixels with the origin at the lower left. The host fills it before each frame.
#include <cstdint>
#include <glm/vec2.hpp>
#include <unordered_set>

namespace engine {

enum class Key : uint16_t {
    Unknown = 0,
    A = 'A',
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Num0 = '0',
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    Space = 256,
    Escape,
    Enter,
    Backspace,
    Tab,
    Left,
    Right,
    Up,
    Down,
    F3,
};

struct PointerState {
    glm::vec2 position{0.0f, 0.0f}; ///< screen pixels, origin lower left
    bool held = false;              ///< button or finger is down
    bool pressedThisFrame = false;
    bool releasedThisFrame = false;
};

class Input {
  public:
    /// The key went down during this frame.
    bool GetKeyDown(Key key) const { return _down.contains(key); }
    bool GetKey(Key key) const { return _held.contains(key); }
    const PointerState& Pointer() const { return _pointer; }
    /// Screen size in pixels, as the host reports it.
    glm::vec2 ScreenSize() const { return _screenSize; }

    // Host side.
    void PressKey(Key key);
    void ReleaseKey(Key key) { _held.erase(key); }
    void SetPointerPosition(glm::vec2 screenPixels) { _pointer.position = screenPixels; }
    void PressPointer(glm::vec2 screenPixels);
    void ReleasePointer(glm::vec2 screenPixels);
    void SetScreenSize(glm::vec2 pixels) { _screenSize = pixels; }
    /// Forgets the per-frame edges; the engine calls it at the end of every frame.
    void EndFrame();

  private:
    std::unordered_set<Key> _down;
    std::unordered_set<Key> _held;
    PointerState _pointer;
    glm::vec2 _screenSize{1080.0f, 1920.0f};
};

} // namespace engine
