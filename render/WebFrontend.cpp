/*
 * Manages the WebGL context from creation through loss and recovery, and keeps the drawing buffer
 * at the canvas's resolution. Open makes the context current before anything is built with it,
 * then loads the assets and hands them to the renderer. After a loss, Present draws nothing until
 * ContextRestored has initialised the renderer again from the assets already loaded.
 */
#include "render/WebFrontend.h"

#include <algorithm>
#include <cmath>
#include <emscripten/html5.h>
#include <fmt/format.h>

namespace render {

std::string WebFrontend::Open() {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE; // an opaque picture: the page's bars are the page's own
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_TRUE;
    attributes.premultipliedAlpha = EM_TRUE;
    attributes.preserveDrawingBuffer = EM_FALSE;
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    attributes.failIfMajorPerformanceCaveat = EM_FALSE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(CANVAS, &attributes);
    if (context <= 0) return "this browser cannot draw with WebGL 2";
    _context = static_cast<int>(context);
    if (emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS)
        return "the WebGL 2 context cannot be made current";
    Resize();
    // The first failure ends the sequence with its message, so _builds counts only complete
    // builds.
    if (std::string e = _assets.Load(); !e.empty()) return e;
    if (std::string e = _renderer.Init(_assets); !e.empty()) return e;
    ++_builds;
    return {};
}

void WebFrontend::ContextLost() {
    _lost = true;
    _renderer.Forget();
}

std::string WebFrontend::ContextRestored() {
    if (emscripten_webgl_make_context_current(_context) != EMSCRIPTEN_RESULT_SUCCESS)
        return "the restored WebGL 2 context cannot be made current";
    // The loss itself is reported once as an error; it says nothing about the new resources.
    for (int i = 0; i < 8 && glGetError() != GL_NO_ERROR; ++i) {
    }
    // Resize acts only on a changed size and computes at least 1 by 1, so zero makes sure it sets
    // the buffer.
    _drawable = glm::ivec2(0); // the canvas's drawing buffer is set again
    Resize();
    _renderer.Forget(); // whatever a failed rebuild left is gone with the context as well
    if (std::string e = _renderer.Init(_assets); !e.empty()) return e;
    // Cleared only once Init has succeeded; after a failed rebuild Present still draws nothing.
    _lost = false;
    ++_builds;
    return {};
}

void WebFrontend::Resize() {
    double width = 0.0, height = 0.0;
    emscripten_get_element_css_size(CANVAS, &width, &height);
    const double ratio = std::clamp(emscripten_get_device_pixel_ratio(), 1.0, MAX_PIXEL_RATIO);
    _cssSize = glm::ivec2(static_cast<int>(std::lround(width)), static_cast<int>(std::lround(height)));
    // Computed from the unrounded CSS size: a width of 360.5 at a ratio of 3, clamped to 2, gives
    // 721. The minimum of 1 covers a canvas that measures 0.
    const glm::ivec2 drawable(std::max(1, static_cast<int>(std::lround(width * ratio))),
                              std::max(1, static_cast<int>(std::lround(height * ratio))));
    // Setting a canvas's size clears it even when the size is the same, so this is done only on a
    // change.
    if (drawable != _drawable) {
        emscripten_set_canvas_element_size(CANVAS, drawable.x, drawable.y);
        _drawable = drawable;
    }
}

void WebFrontend::Present(const RenderList& list) {
    if (_lost) return;
    _renderer.Draw(list, GameViewport(), _drawable.x, _drawable.y);
}

} // namespace render
