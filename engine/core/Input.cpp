/*
 * Turns host key and pointer events into held state plus edges that last until EndFrame.
 */
#include "engine/core/Input.h"

namespace engine {

void Input::PressKey(Key key) {
    // A repeated press of a held key adds no new edge.
    if (!_held.contains(key)) _down.insert(key);
    _held.insert(key);
}

void Input::PressPointer(glm::vec2 screenPixels) {
    _pointer.position = screenPixels;
    if (!_pointer.held) _pointer.pressedThisFrame = true;
    _pointer.held = true;
}

void Input::ReleasePointer(glm::vec2 screenPixels) {
    _pointer.position = screenPixels;
    // Press and release within one frame leave both edges set and held false.
    if (_pointer.held) _pointer.releasedThisFrame = true;
    _pointer.held = false;
}

void Input::EndFrame() {
    _down.clear();
    _pointer.pressedThisFrame = false;
    _pointer.releasedThisFrame = false;
}

} // namespace engine
