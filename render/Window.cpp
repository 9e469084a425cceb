/*
 * Brings up SDL video, a window and an OpenGL 3.3 core context in that order, and takes them down
 * in reverse. Open stores each handle as soon as its step succeeds, so the destructor can undo a
 * start that stopped halfway. Without a window the size queries answer zero, and Swap and
 * SetFullscreen do nothing. Letterbox is plain arithmetic and needs no window.
 */
#include "render/Window.h"

#include <GL/glew.h>
#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <fmt/format.h>

namespace render {

namespace {

constexpr const char* NO_DISPLAY_ADVICE =
    "without a display, play with --headless or --demo, or take a picture with --screenshot FILE";

// A null name, which SDL gives while no video driver runs, counts as invisible.
bool OnScreenDriver(const char* driver) {
    if (!driver) return false;
    for (const char* invisible : {"offscreen", "dummy", "evdev"})
        if (std::strcmp(driver, invisible) == 0) return false;
    return true;
}

} // namespace

// The context goes before its window, and both before the video subsystem they depend on.
Window::~Window() {
    if (_context) SDL_GL_DeleteContext(_context);
    if (_window) SDL_DestroyWindow(_window);
    if (_videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Call it once per object, since it assigns the handles without looking at earlier ones. An early
// return releases nothing itself; the destructor does.
std::string Window::Open(const WindowOptions& o) {
    // Video alone: audio is started separately so a missing sound card cannot stop the game.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return fmt::format("cannot start the video system ({}); {}", SDL_GetError(), NO_DISPLAY_ADVICE);
    // Set before the next check, so that a refusal there still shuts video down.
    _videoStarted = true;
    if (o.requireOnScreen && !OnScreenDriver(SDL_GetCurrentVideoDriver()))
        return fmt::format("no display to show a window on (only the \"{}\" video driver started); {}",
                           SDL_GetCurrentVideoDriver(), NO_DISPLAY_ADVICE);
    // SDL reads these attributes when it creates the window and context, so they must be set
    // first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (o.hidden) flags |= SDL_WINDOW_HIDDEN;
    _window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width,
                               o.height, flags);
    if (!_window) return fmt::format("cannot open a {}x{} window: {}", o.width, o.height, SDL_GetError());
    // 180 over 320 is the same 9:16 as ASPECT.
    SDL_SetWindowMinimumSize(_window, 180, 320);
    _context = SDL_GL_CreateContext(_window);
    if (!_context) return fmt::format("cannot create an OpenGL 3.3 core context: {}", SDL_GetError());
    SDL_GL_MakeCurrent(_window, _context);
    // Makes GLEW load entry points that a core context does not list the old way. It has to be set
    // before glewInit, which itself needs a current context.
    glewExperimental = GL_TRUE;
    const GLenum glew = glewInit();
    // Without GLX (the offscreen EGL driver) Debian's GLEW reports "no GLX display" although
    // every function pointer was loaded; only a missing core function is a real failure.
    if (glew != GLEW_OK &&
        !(glew == GLEW_ERROR_NO_GLX_DISPLAY && glGenVertexArrays && glDrawElementsInstanced))
        return fmt::format("cannot load OpenGL functions: {}",
                           reinterpret_cast<const char*>(glewGetErrorString(glew)));
    // Loading can leave errors queued; emptying the queue keeps them from being blamed on later
    // drawing.
    while (glGetError() != GL_NO_ERROR) {
    }
    // -1 asks for adaptive sync; where the driver refuses it, plain sync is used.
    if (o.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    if (!o.vsync) SDL_GL_SetSwapInterval(0);
    return {};
}

const char* Window::VideoDriver() const {
    return SDL_GetCurrentVideoDriver();
}

glm::ivec2 Window::Size() const {
    glm::ivec2 s(0);
    if (_window) SDL_GetWindowSize(_window, &s.x, &s.y);
    return s;
}

glm::ivec2 Window::DrawableSize() const {
    glm::ivec2 s(0);
    if (_window) SDL_GL_GetDrawableSize(_window, &s.x, &s.y);
    return s;
}

void Window::SetFullscreen(bool fullscreen) {
    if (_window) SDL_SetWindowFullscreen(_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void Window::Swap() {
    if (_window) SDL_GL_SwapWindow(_window);
}

// Tries the full width first, then the full height if that is too tall. With 1920x1080 and 9:16
// the first height is 3413, so h becomes 1080, w rounds 607.5 to 608 and x is 656. An empty
// framebuffer gives a default Viewport; the aspect must be above zero.
Viewport Window::Letterbox(glm::ivec2 fb, float aspect) {
    if (fb.x <= 0 || fb.y <= 0) return {};
    int w = fb.x, h = static_cast<int>(std::lround(static_cast<float>(fb.x) / aspect));
    if (h > fb.y) {
        h = fb.y;
        w = std::min(fb.x, static_cast<int>(std::lround(static_cast<float>(fb.y) * aspect)));
    }
    return Viewport{(fb.x - w) / 2, (fb.y - h) / 2, w, h};
}

} // namespace render
