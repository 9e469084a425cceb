/*
 * Drains SDL's event queue and passes the pointer and keys to the engine's input, handing back
 * quit and focus changes as flags. Mouse and touch points go through one conversion into the game
 * picture's pixels, and key codes through one table used for both press and release. Nothing is
 * kept between polls.
 */
#include "render/DesktopInput.h"

#include "render/Window.h"

#include <SDL.h>

namespace render {

// Scales window points to framebuffer pixels, flips y, then takes off the viewport's corner, which
// is counted from the lower left. In an 800 × 600 window with a 1600 × 1200 framebuffer and a
// viewport at (100, 0), the point (400, 100) becomes pixel (800, 200) and then (700, 1000).
glm::vec2 DesktopInput::ToGamePixels(glm::vec2 p, glm::ivec2 windowSize, glm::ivec2 drawableSize,
                                     Viewport vp) {
    // A window without area would divide by zero below.
    if (windowSize.x <= 0 || windowSize.y <= 0) return glm::vec2(0.0f);
    const glm::vec2 perPoint = glm::vec2(drawableSize) / glm::vec2(windowSize);
    const glm::vec2 pixel = p * perPoint; // framebuffer pixels, y down
    return {pixel.x - static_cast<float>(vp.x),
            static_cast<float>(drawableSize.y) - pixel.y - static_cast<float>(vp.y)};
}

// SDL codes letters as lower-case ASCII while the engine's keys use the capitals, so 'd' becomes
// 'D'; digits keep their code. This relies on engine::Key holding ASCII values for both.
engine::Key DesktopInput::ToKey(int code) {
    if (code >= 'a' && code <= 'z') return static_cast<engine::Key>('A' + (code - 'a'));
    if (code >= '0' && code <= '9') return static_cast<engine::Key>(code);
    switch (code) {
    case SDLK_F3:
        return engine::Key::F3;
    case SDLK_SPACE:
        return engine::Key::Space;
    case SDLK_ESCAPE:
        return engine::Key::Escape;
    // Main and keypad Enter become one key.
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return engine::Key::Enter;
    case SDLK_BACKSPACE:
        return engine::Key::Backspace;
    case SDLK_TAB:
        return engine::Key::Tab;
    case SDLK_LEFT:
        return engine::Key::Left;
    case SDLK_RIGHT:
        return engine::Key::Right;
    case SDLK_UP:
        return engine::Key::Up;
    case SDLK_DOWN:
        return engine::Key::Down;
    default:
        return engine::Key::Unknown;
    }
}

WindowEvents DesktopInput::Poll(engine::Input& input, const Window& window) {
    WindowEvents out;
    // Sizes and viewport are read once, so every event of this poll is converted with the same
    // values.
    const glm::ivec2 size = window.Size(), drawable = window.DrawableSize();
    const Viewport vp = window.GameViewport();
    input.SetScreenSize(glm::vec2(static_cast<float>(vp.width), static_cast<float>(vp.height)));
    const auto toGame = [&](float x, float y) { return ToGamePixels({x, y}, size, drawable, vp); };
    // Touch arrives as finger events in 0..1 of the window; the mouse events SDL makes up
    // from them are skipped below so one tap is not seen twice.
    const auto fromTouch = [&](float x, float y) {
        // Scaled up to window points first, so touch takes the mouse's path: 0.5 of an 800 point
        // width is 400.
        return toGame(x * static_cast<float>(size.x), y * static_cast<float>(size.y));
    };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            out.quit = true;
            break;
        case SDL_WINDOWEVENT:
            // Flags are set and not cleared within a poll, so focus lost and regained in one drain
            // reports both, without their order.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) out.focusLost = true;
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) out.focusGained = true;
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) out.quit = true;
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID)
                input.SetPointerPosition(
                    toGame(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                input.PressPointer(toGame(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                input.ReleasePointer(toGame(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            break;
        case SDL_FINGERDOWN:
            input.PressPointer(fromTouch(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERMOTION:
            input.SetPointerPosition(fromTouch(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERUP:
            input.ReleasePointer(fromTouch(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_KEYDOWN:
            // Key repeats are dropped, so a held key counts as one press until it is released.
            if (!e.key.repeat)
                if (const engine::Key k = ToKey(e.key.keysym.sym); k != engine::Key::Unknown)
                    input.PressKey(k);
            break;
        case SDL_KEYUP:
            if (const engine::Key k = ToKey(e.key.keysym.sym); k != engine::Key::Unknown) input.ReleaseKey(k);
            break;
        default:
            break;
        }
    }
    return out;
}

} // namespace render
