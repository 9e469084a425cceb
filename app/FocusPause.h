#pragma once
// What the game does while its window or browser tab is in the background. Shared by the
// desktop and the web hosts.
#include "engine/core/Engine.h"

namespace app {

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

} // namespace app
