/*
 * Turns the engine's input into a replay record and back, with one rounding shared by both
 * directions. CaptureInput reads the pointer, its edges and the keys of the KEYS table, then
 * writes the rounded pointer and screen size back into the engine. ApplyInput moves the engine
 * from one record to the next by pressing and releasing as a host would, so it needs the previous
 * record to know what is still down. Both get the pointer's pixels from PointerPixels, which keeps
 * the floats equal.
 */
#include "app/ReplayInput.h"

#include <cmath>

namespace app {

namespace {

constexpr double UI_WIDTH = 1080.0, UI_HEIGHT = 1920.0; // the canvas's reference size
constexpr double STEPS_PER_UNIT = 8.0;

// In the order of their values, as the replay keeps them.
constexpr engine::Key KEYS[] = {
    engine::Key::Num0, engine::Key::Num1,  engine::Key::Num2,   engine::Key::Num3,  engine::Key::Num4,
    engine::Key::Num5, engine::Key::Num6,  engine::Key::Num7,   engine::Key::Num8,  engine::Key::Num9,
    engine::Key::A,    engine::Key::B,     engine::Key::C,      engine::Key::D,     engine::Key::E,
    engine::Key::F,    engine::Key::G,     engine::Key::H,      engine::Key::I,     engine::Key::J,
    engine::Key::K,    engine::Key::L,     engine::Key::M,      engine::Key::N,     engine::Key::O,
    engine::Key::P,    engine::Key::Q,     engine::Key::R,      engine::Key::S,     engine::Key::T,
    engine::Key::U,    engine::Key::V,     engine::Key::W,      engine::Key::X,     engine::Key::Y,
    engine::Key::Z,    engine::Key::Space, engine::Key::Escape, engine::Key::Enter, engine::Key::Backspace,
    engine::Key::Tab,  engine::Key::Left,  engine::Key::Right,  engine::Key::Up,    engine::Key::Down,
    engine::Key::F3,
};

// On a screen 1080 pixels wide, a pointer at 100.3 gives round(802.4) = 802 steps, which ToPixels
// turns back into 100.25.
int32_t ToSteps(float pixels, int32_t screen, double units) {
    // A screen of no size would mean a division by zero, and a NaN would get through the clamp to
    // the integer cast.
    if (screen <= 0 || !std::isfinite(pixels)) return 0;
    const double steps = std::round(static_cast<double>(pixels) * units * STEPS_PER_UNIT / screen);
    // The bound of 2^27 steps keeps the cast within int32_t, however far outside the window the
    // pointer lies.
    return static_cast<int32_t>(std::clamp(steps, -double(1 << 27), double(1 << 27)));
}

float ToPixels(int32_t steps, int32_t screen, double units) {
    return static_cast<float>(static_cast<double>(steps) / STEPS_PER_UNIT * screen / units);
}

} // namespace

glm::vec2 PointerPixels(const ReplayInput& input) {
    return {ToPixels(input.pointerX, input.screenWidth, UI_WIDTH),
            ToPixels(input.pointerY, input.screenHeight, UI_HEIGHT)};
}

ReplayInput CaptureInput(engine::Input& input) {
    ReplayInput out;
    const glm::vec2 screen = input.ScreenSize();
    out.screenWidth = static_cast<int32_t>(std::clamp(std::lround(screen.x), 0L, 65535L));
    out.screenHeight = static_cast<int32_t>(std::clamp(std::lround(screen.y), 0L, 65535L));
    const engine::PointerState& pointer = input.Pointer();
    out.pointerX = ToSteps(pointer.position.x, out.screenWidth, UI_WIDTH);
    out.pointerY = ToSteps(pointer.position.y, out.screenHeight, UI_HEIGHT);
    out.held = pointer.held;
    out.pressed = pointer.pressedThisFrame;
    out.released = pointer.releasedThisFrame;
    for (engine::Key key : KEYS) {
        const uint8_t state = (input.GetKeyDown(key) ? ReplayInput::KEY_DOWN : 0) |
                              (input.GetKey(key) ? ReplayInput::KEY_HELD : 0);
        // A tap within one frame is kept as 1, a new press still held as 3, a key held on from
        // before as 2; a key with no state is left out.
        if (state) out.keys.emplace_back(key, state);
    }
    // From here on the game runs on the rounded values, or the live session would differ from its
    // playback by fractions of a pixel.
    input.SetScreenSize(glm::vec2(static_cast<float>(out.screenWidth), static_cast<float>(out.screenHeight)));
    input.SetPointerPosition(PointerPixels(out));
    return out;
}

void ApplyInput(engine::Input& input, const ReplayInput& before, const ReplayInput& now) {
    input.SetScreenSize(glm::vec2(static_cast<float>(now.screenWidth), static_cast<float>(now.screenHeight)));
    const glm::vec2 at = PointerPixels(now);
    // The engine keeps the button's state and derives its edges: reach them in the order a
    // player's fingers would have.
    if (now.pressed && now.released) {
        // A button held before the frame has to go up before it can be pressed again.
        if (before.held) input.ReleasePointer(at);
        input.PressPointer(at);
        input.ReleasePointer(at);
        // The button ends the frame down although it was released in it, so a second press
        // follows.
        if (now.held) input.PressPointer(at);
    } else if (now.pressed) {
        if (before.held) input.ReleasePointer(at);
        input.PressPointer(at);
    } else if (now.released) {
        if (!before.held) input.PressPointer(at);
        input.ReleasePointer(at);
    }
    input.SetPointerPosition(at);
    const auto stateOf = [](const ReplayInput& in, engine::Key key) -> uint8_t {
        for (const auto& [k, state] : in.keys)
            if (k == key) return state;
        return 0;
    };
    // Walks the whole table and not just the keys of the record: a key let go may be missing from
    // it, and only the comparison with the previous frame shows that it must be released.
    for (engine::Key key : KEYS) {
        const bool wasHeld = stateOf(before, key) & ReplayInput::KEY_HELD;
        const uint8_t state = stateOf(now, key);
        const bool down = state & ReplayInput::KEY_DOWN, held = state & ReplayInput::KEY_HELD;
        if (down) {
            if (wasHeld) input.ReleaseKey(key);
            input.PressKey(key);
            if (!held) input.ReleaseKey(key);
        } else if (held && !wasHeld) {
            input.PressKey(key); // not a state a host makes; the nearest one
        } else if (!held && wasHeld) {
            input.ReleaseKey(key);
        }
    }
}

void ApplyHostFocus(FocusPause& pause, bool focused) {
    if (focused)
        pause.FocusGained();
    else
        pause.FocusLost();
}

} // namespace app
