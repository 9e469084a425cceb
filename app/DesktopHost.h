#pragma once
// Runs the game in a window: real time, vsync and a frame cap at the game's target frame
// rate, mouse and keys as input, sound through the sound card when there is one.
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

/// The stand-in for a pause menu while the window is in the background: time scale 0 when
/// the focus goes, the previous scale back when it returns, unless the game changed the scale
/// meanwhile (then its choice stands).
class FocusPause {
  public:
    explicit FocusPause(engine::Time& time) : _time(time) {}
    void FocusLost();
    void FocusGained();
    bool Paused() const { return _paused; }

  private:
    engine::Time& _time;
    float _savedScale = 1.0f;
    bool _paused = false;
};

/// What the window's focus does by default. Losing it during a run opens the run's pause
/// menu, exactly as its button would, and the menu stays open when the focus returns (the
/// player continues from it). Anywhere else (menus, a paused run, the card window) the game
/// is held at time scale 0 by the FocusPause while the window is in the background.
void FocusChanged(engine::Engine& engine, FocusPause& pause, bool focused);

/// Opens the window and runs until it is closed; returns the process exit code.
int RunDesktop(GameSession& session, const DesktopOptions& options, std::ostream& errors);

} // namespace app
