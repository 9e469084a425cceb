#pragma once
// The browser's input, the web build's counterpart of DesktopInput: the first finger on the
// canvas is the pointer (further fingers are ignored until it lifts), the left mouse button
// too, and keys become engine keys. The page's events are queued as they come and handed to
// the engine's input at the start of a frame, as the desktop drains its event queue.
#include "engine/core/Input.h"
#include "render/Renderer.h"

#include <glm/vec2.hpp>
#include <string_view>
#include <vector>

namespace render {

class WebFrontend;

class WebInput {
  public:
    /// Listens on the page's canvas and window from now on; the object must stay in place.
    void Listen();
    /// Hands the queued events to the input, up to the moves after a press, which wait for the
    /// next frame; sets the screen size to the game viewport's.
    void Poll(engine::Input& input, const WebFrontend& frontend);

    /// A point on the canvas in fractions of its size (y down) to game pixels (y up from the
    /// lower left).
    static glm::vec2 ToGamePixels(glm::vec2 fraction, glm::ivec2 drawableSize);
    /// The engine key of a keyboard event's `key` and `code`, or Key::Unknown.
    static engine::Key ToKey(std::string_view key, std::string_view code);

    enum class Kind { Press, Move, Release, KeyDown, KeyUp };
    struct Event {
        Kind kind;
        glm::vec2 point{0.0f}; ///< on the canvas, fractions of its size, y down
        engine::Key key = engine::Key::Unknown;
    };
    void Push(const Event& e) { _queue.push_back(e); }

    static constexpr long NO_TOUCH = -1;
    long activeTouch = NO_TOUCH; ///< the finger that is the pointer
    bool mouseHeld = false;

  private:
    std::vector<Event> _queue;
};

} // namespace render
