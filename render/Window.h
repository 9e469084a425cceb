#pragma once
// The desktop window: SDL2 with an OpenGL 3.3 core context, portrait by default, resizable,
// HiDPI aware. The game is drawn into the largest 9:16 rectangle that fits (letterboxed).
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
    static constexpr float ASPECT = 9.0f / 16.0f; ///< width over height of the game's picture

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
    /// Where the game's picture goes in the framebuffer.
    Viewport GameViewport() const { return Letterbox(DrawableSize(), ASPECT); }
    void Swap();

    /// The largest rectangle of the given aspect centred in a framebuffer.
    static Viewport Letterbox(glm::ivec2 framebuffer, float aspect);

  private:
    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    bool _videoStarted = false;
};

} // namespace render
