#include "app/FocusPause.h"

#include "game/battle/PauseMenu.h"

namespace app {

void FocusPause::FocusLost() {
    if (_paused) return;
    _savedScale = _time.TimeScale();
    _time.SetTimeScale(0.0f);
    _paused = true;
}

void FocusPause::FocusGained() {
    if (!_paused) return;
    _paused = false;
    // A scale set while we were away (a menu opened, the game paused itself) is the game's.
    if (_time.TimeScale() == 0.0f) _time.SetTimeScale(_savedScale);
}

void FocusChanged(engine::Engine& engine, FocusPause& pause, bool focused) {
    if (focused) {
        pause.FocusGained();
        return;
    }
    game::PauseMenu* menu = engine.GetScene().FindObjectOfType<game::PauseMenu>();
    const bool running = engine.GetTime().TimeScale() > 0.0f;
    if (menu && running && menu->menu && !menu->menu->ActiveSelf()) {
        menu->Show();
        return;
    }
    pause.FocusLost();
}

} // namespace app
