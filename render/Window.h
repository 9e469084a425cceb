#pragma once
// The desktop window: SDL2 with an OpenGL 3.3 core context, portrait by default, resizable,
// HiDPI aware. The game fills the window at any shape.
#include "render/Renderer.h"

#include <glm/vec2.hpp>
#include <string>

struct SDL_Window;

namespace render {

struct WindowOptions {
    int width = 540;
    int height = 960;
    bool fullscreen = false;
    bool hidden = false; ///< for offscreen screenshots
    bool vsync = true;
    /// Refuse the video drivers that show the window nowhere (offscreen, dummy): a player's
    /// window that nobody can see would run on for ever.
    bool requireOnScreen = false;
    std::string title = "Ironbore";
};

class Window {
  public:
    static constexpr float ASPECT = 9.0f / 16.0f; ///< width over height of the UI reference (1080x1920)

    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Starts SDL video, opens the window and makes its context current; returns what
    /// failed, or "".
    std::string Open(const WindowOptions& options);
    bool IsOpen() const { return _window != nullptr; }
    SDL_Window* Handle() const { return _window; }
    const char* VideoDriver() const;

    /// Window size in screen points (what mouse events use).
    glm::ivec2 Size() const;
    /// Framebuffer size in pixels (larger than Size on HiDPI screens).
    glm::ivec2 DrawableSize() const;
    /// Where the game's picture goes in the framebuffer: all of it. The UI keeps its 9:16
    /// reference area whole at any shape (see engine::Canvas), and the camera sees wider.
    Viewport GameViewport() const {
        const glm::ivec2 size = DrawableSize();
        return Viewport{0, 0, size.x, size.y};
    }
    void Swap();
    /// Switches between a window and the desktop's full screen.
    void SetFullscreen(bool fullscreen);

    /// The largest rectangle of the given aspect centred in a framebuffer (for a picture
    /// that must keep its shape).
    static Viewport Letterbox(glm::ivec2 framebuffer, float aspect);

  private:
    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    bool _videoStarted = false;
};

} // namespace render
