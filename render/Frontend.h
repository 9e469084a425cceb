#pragma once
// The desktop front-end's parts in start-up order: window and GL context, procedural art,
// font, renderer. It draws into the window, or into an offscreen target of a fixed size for
// screenshots (then the window stays hidden).
#include "render/RenderAssets.h"
#include "render/Renderer.h"
#include "render/Window.h"

#include <glm/vec2.hpp>
#include <string>

namespace render {

class Frontend {
  public:
    /// With an offscreen size, frames go to a target of that size and the window is hidden.
    /// Returns what failed (naming the missing piece), or "".
    std::string Open(const WindowOptions& window, glm::ivec2 offscreenSize = glm::ivec2(0));

    Window& GetWindow() { return _window; }
    Renderer& GetRenderer() { return _renderer; }
    const RenderAssets& Assets() const { return _assets; }
    bool Offscreen() const { return _offscreen.x > 0; }

    /// Where the game's picture goes this frame, in framebuffer pixels.
    Viewport TargetViewport() const;
    /// Draws the frame; in a window, also presents it.
    void Present(const RenderList& list);
    /// The last frame's picture.
    Image Capture() const { return _renderer.ReadPixels(TargetViewport()); }

  private:
    // Destroyed in reverse: the renderer's GL objects go before the window's context.
    Window _window;
    RenderAssets _assets;
    Renderer _renderer;
    glm::ivec2 _offscreen{0};
};

} // namespace render
