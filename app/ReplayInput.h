#pragma once
// The input at the host's frame boundary, in the replay's units. Recording takes the input
// the host has gathered for the frame and hands the game exactly what the replay will give it
// back (the pointer rounded to an eighth of a UI unit), so a live game and its playback see
// the same numbers to the bit.
#include "app/FocusPause.h"
#include "app/ReplayFile.h"
#include "engine/core/Input.h"

namespace app {

/// Reads the input of the coming frame and sets the pointer and the screen size to what the
/// returned record gives back.
ReplayInput CaptureInput(engine::Input& input);
/// Makes the engine's input what `now` says; `before` is the previous frame's record, whose
/// edges the engine has since cleared.
void ApplyInput(engine::Input& input, const ReplayInput& before, const ReplayInput& now);
/// The pointer of a record in screen pixels (origin lower left) for its screen size.
glm::vec2 PointerPixels(const ReplayInput& input);

/// What the desktop and the web hosts do when the window or the tab loses or regains the
/// focus, shared with playback so that a replay repeats it.
void ApplyHostFocus(FocusPause& pause, bool focused);

} // namespace app
