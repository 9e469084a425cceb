#include "render/WebInput.h"

#include "render/WebFrontend.h"

#include <cctype>
#include <cstddef>
#include <emscripten/html5.h>

namespace render {

namespace {

/// A point on the canvas as fractions of its size now: a tap that makes the page go full
/// screen lands where it was aimed, although the canvas has grown by the time of the frame.
glm::vec2 Point(long x, long y) {
    double width = 0.0, height = 0.0;
    emscripten_get_element_css_size(WebFrontend::CANVAS, &width, &height);
    if (width <= 0.0 || height <= 0.0) return glm::vec2(0.0f);
    return {static_cast<float>(static_cast<double>(x) / width),
            static_cast<float>(static_cast<double>(y) / height)};
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* self) {
    auto& input = *static_cast<WebInput*>(self);
    const glm::vec2 p = Point(e->targetX, e->targetY);
    switch (type) {
    case EMSCRIPTEN_EVENT_MOUSEDOWN:
        if (e->button != 0) return EM_FALSE;
        input.mouseHeld = true;
        input.Push({WebInput::Kind::Press, p});
        return EM_TRUE;
    case EMSCRIPTEN_EVENT_MOUSEUP:
        if (e->button != 0 || !input.mouseHeld) return EM_FALSE;
        input.mouseHeld = false;
        input.Push({WebInput::Kind::Release, p});
        return EM_TRUE;
    case EMSCRIPTEN_EVENT_MOUSEMOVE:
        input.Push({WebInput::Kind::Move, p});
        return EM_FALSE;
    default:
        return EM_FALSE;
    }
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* self) {
    auto& input = *static_cast<WebInput*>(self);
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue;
        const glm::vec2 p = Point(t.targetX, t.targetY);
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
            if (input.activeTouch != WebInput::NO_TOUCH) continue; // a second finger: ignored
            input.activeTouch = t.identifier;
            input.Push({WebInput::Kind::Press, p});
        } else if (t.identifier == input.activeTouch) {
            if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
                input.Push({WebInput::Kind::Move, p});
            } else {
                input.activeTouch = WebInput::NO_TOUCH;
                input.Push({WebInput::Kind::Release, p});
            }
        }
    }
    // Taken: no scrolling or zooming of the page, and no mouse events made up from the touch.
    return EM_TRUE;
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* self) {
    // Browser shortcuts (reload, tabs, zoom) stay the browser's.
    if (e->ctrlKey || e->metaKey || e->altKey) return EM_FALSE;
    const engine::Key key = WebInput::ToKey(e->key, e->code);
    if (key == engine::Key::Unknown) return EM_FALSE;
    if (type == EMSCRIPTEN_EVENT_KEYDOWN && e->repeat) return EM_TRUE;
    static_cast<WebInput*>(self)->Push(
        {type == EMSCRIPTEN_EVENT_KEYDOWN ? WebInput::Kind::KeyDown : WebInput::Kind::KeyUp, {}, key});
    return EM_TRUE; // Space and the arrows would scroll the page, Tab would move the focus
}

} // namespace

void WebInput::Listen() {
    const char* canvas = WebFrontend::CANVAS;
    emscripten_set_mousedown_callback(canvas, this, EM_TRUE, OnMouse);
    emscripten_set_mouseup_callback(canvas, this, EM_TRUE, OnMouse);
    emscripten_set_mousemove_callback(canvas, this, EM_TRUE, OnMouse);
    emscripten_set_touchstart_callback(canvas, this, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(canvas, this, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(canvas, this, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(canvas, this, EM_TRUE, OnTouch);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKey);
}

glm::vec2 WebInput::ToGamePixels(glm::vec2 fraction, glm::ivec2 drawable) {
    const glm::vec2 size(drawable);
    return {fraction.x * size.x, (1.0f - fraction.y) * size.y};
}

engine::Key WebInput::ToKey(std::string_view key, std::string_view code) {
    // Letters and digits by what the key types, as on the desktop; the rest by position.
    if (key.size() == 1) {
        const unsigned char c = static_cast<unsigned char>(key[0]);
        if (std::isalpha(c)) return static_cast<engine::Key>(std::toupper(c));
        if (std::isdigit(c)) return static_cast<engine::Key>(c);
        if (c == ' ') return engine::Key::Space;
    }
    struct Named {
        std::string_view code;
        engine::Key key;
    };
    static constexpr Named NAMED[] = {
        {"F3", engine::Key::F3},
        {"Space", engine::Key::Space},
        {"Escape", engine::Key::Escape},
        {"Enter", engine::Key::Enter},
        {"NumpadEnter", engine::Key::Enter},
        {"Backspace", engine::Key::Backspace},
        {"Tab", engine::Key::Tab},
        {"ArrowLeft", engine::Key::Left},
        {"ArrowRight", engine::Key::Right},
        {"ArrowUp", engine::Key::Up},
        {"ArrowDown", engine::Key::Down},
    };
    for (const Named& n : NAMED)
        if (n.code == code) return n.key;
    return engine::Key::Unknown;
}

void WebInput::Poll(engine::Input& input, const WebFrontend& frontend) {
    const glm::ivec2 drawable = frontend.DrawableSize();
    const Viewport vp = frontend.GameViewport();
    input.SetScreenSize(glm::vec2(static_cast<float>(vp.width), static_cast<float>(vp.height)));
    // A press goes to the game in a frame of its own, without the moves that came after it:
    // the interface takes the pointer where it is at the frame, and a finger that moved on in
    // the same frame (a quick swipe on a slow phone) would seem to have come down elsewhere.
    size_t handled = 0;
    for (; handled < _queue.size(); ++handled) {
        const Event& e = _queue[handled];
        if (handled > 0 && e.kind == Kind::Move && _queue[handled - 1].kind == Kind::Press) break;
        const glm::vec2 p = ToGamePixels(e.point, drawable);
        switch (e.kind) {
        case Kind::Press:
            input.PressPointer(p);
            break;
        case Kind::Move:
            input.SetPointerPosition(p);
            break;
        case Kind::Release:
            input.ReleasePointer(p);
            break;
        case Kind::KeyDown:
            input.PressKey(e.key);
            break;
        case Kind::KeyUp:
            input.ReleaseKey(e.key);
            break;
        }
    }
    _queue.erase(_queue.begin(), _queue.begin() + static_cast<std::ptrdiff_t>(handled));
}

} // namespace render
