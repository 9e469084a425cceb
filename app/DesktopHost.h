#pragma once
// Runs the game in a window: real time, vsync and a frame cap at the game's target frame
// rate, mouse and keys as input, sound through the sound card when there is one.
#include "app/FocusPause.h"
#include "engine/core/Engine.h"

#include <cstdint>
#include <functional>
#include <ostream>

namespace app {

class GameSession;

struct DesktopOptions {
    int width = 540; ///< window size in screen points; the picture stays 9:16 inside it
    int height = 960;
    bool fullscreen = false;
    bool vsync = true;
    bool sound = true;
    /// Run even when the video driver shows the window nowhere (tests on the offscreen
    /// driver); otherwise such a start stops at once, since nobody could play it.
    bool allowInvisibleWindow = false;
    /// Stop after this many frames, as if the window were closed (smoke tests); 0 runs until
    /// the player closes it.
    int64_t maxFrames = 0;
    /// Called when the window loses (false) or regains (true) the focus. Unset, the host
    /// uses FocusChanged below.
    std::function<void(bool focused)> onFocusChanged;
};

/// Opens the window and runs until it is closed; returns the process exit code.
int RunDesktop(GameSession& session, const DesktopOptions& options, std::ostream& errors);

} // namespace app
