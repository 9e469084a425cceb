/*
 * Brings up window, assets and renderer in turn, then draws each list into the window or an
 * offscreen target, as the size given to Open decides.
 */
#include "render/Frontend.h"

namespace render {

std::string Frontend::Open(const WindowOptions& options, glm::ivec2 offscreenSize) {
    // Set first because Offscreen() reads it below: a width of 0 means the window, whatever the
    // height.
    _offscreen = offscreenSize;
    WindowOptions w = options;
    if (Offscreen()) {
        w.hidden = true;
        w.vsync = false;
        w.fullscreen = false;
    }
    // The first failure ends the start-up and its message is returned.
    if (std::string e = _window.Open(w); !e.empty()) return e;
    if (std::string e = _assets.Load(); !e.empty()) return e;
    if (std::string e = _renderer.Init(_assets); !e.empty()) return e;
    if (Offscreen())
        if (std::string e = _renderer.SetOffscreenTarget(_offscreen.x, _offscreen.y); !e.empty()) return e;
    return {};
}

Viewport Frontend::TargetViewport() const {
    if (Offscreen()) return Viewport{0, 0, _offscreen.x, _offscreen.y};
    return _window.GameViewport();
}

void Frontend::Present(const RenderList& list) {
    const glm::ivec2 fb = Offscreen() ? _offscreen : _window.DrawableSize();
    _renderer.Draw(list, TargetViewport(), fb.x, fb.y);
    if (!Offscreen()) _window.Swap();
}

} // namespace render
