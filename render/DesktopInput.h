#pragma once
// Turns SDL events into the engine's input: the mouse (and touch) becomes the pointer in the
// game picture's pixels with the origin at its lower left, keys become engine keys, and the
// window's close, focus and size changes are reported to the host.
#include "engine/core/Input.h"
#include "render/Renderer.h"

#include <glm/vec2.hpp>

namespace render {

class Window;

struct WindowEvents {
    bool quit = false;
    bool focusLost = false;
    bool focusGained = false;
};

class DesktopInput {
  public:
    /// Drains SDL's event queue into input; sets the screen size to the game viewport's.
    static WindowEvents Poll(engine::Input& input, const Window& window);

    /// A point in window coordinates (points, y down) to game pixels (y up from the
    /// viewport's lower left). Points outside the picture map outside 0..size.
    static glm::vec2 ToGamePixels(glm::vec2 windowPoint, glm::ivec2 windowSize, glm::ivec2 drawableSize,
                                  Viewport viewport);
    /// The engine key of an SDL key code, or Key::Unknown.
    static engine::Key ToKey(int sdlKeycode);
};

} // namespace render
