#pragma once
// The browser's front-end, the web build's counterpart of Frontend: a WebGL 2 context on the
// page's canvas, the procedural art, the font and the same Renderer. The page's style sizes
// the canvas (portrait, letterboxed on a landscape screen); the drawing buffer follows the
// canvas's size on screen in device pixels each frame.
#include "render/RenderAssets.h"
#include "render/Renderer.h"

#include <glm/vec2.hpp>
#include <string>

namespace render {

class WebFrontend {
  public:
    /// The canvas the page holds the game in.
    static constexpr const char* CANVAS = "#canvas";
    /// Drawing-buffer pixels per CSS pixel at most: sharper gains little on a phone's small
    /// screen and costs fill rate.
    static constexpr double MAX_PIXEL_RATIO = 2.0;

    WebFrontend() = default;
    ~WebFrontend() = default;
    WebFrontend(const WebFrontend&) = delete;
    WebFrontend& operator=(const WebFrontend&) = delete;

    /// Creates the WebGL 2 context and uploads the assets; returns what failed, or "".
    std::string Open();

    /// Matches the drawing buffer to the canvas's size on screen.
    void Resize();
    /// Canvas size in CSS pixels (what pointer events use).
    glm::ivec2 Size() const { return _cssSize; }
    /// Drawing-buffer size in pixels.
    glm::ivec2 DrawableSize() const { return _drawable; }
    /// The whole drawing buffer: the page keeps the canvas's shape, the UI its 9:16 area.
    Viewport GameViewport() const { return Viewport{0, 0, _drawable.x, _drawable.y}; }

    Renderer& GetRenderer() { return _renderer; }
    const RenderAssets& Assets() const { return _assets; }
    /// Draws the frame; the browser shows it when the animation callback returns. Nothing is
    /// drawn while the context is lost.
    void Present(const RenderList& list);

    /// The browser took the context away (a GPU reset, a phone putting the tab aside): every
    /// GPU resource went with it.
    void ContextLost();
    /// The context is back, empty: uploads the assets and builds the shaders again; returns
    /// what failed, or "".
    std::string ContextRestored();
    bool IsContextLost() const { return _lost; }
    /// How many times the GPU resources were built (1 after Open, one more per restore).
    int Builds() const { return _builds; }

  private:
    int _context = 0;
    bool _lost = false;
    int _builds = 0;
    glm::ivec2 _cssSize{0}, _drawable{0};
    RenderAssets _assets;
    Renderer _renderer; // after the context in the members, so destroyed before it
};

} // namespace render
