/*
 * Plays a replay through the renderer, either live for a watcher or to take one picture.
 * RunReplayWindow opens the frontend, installs a render callback and lets DriveReplay run the
 * session; the callback is where drawing happens. When watching, it calls Watcher, which blocks
 * inside the frame until the next one is due and so sets the replay's pace. Otherwise it draws and
 * captures the first frame at or past the target, and the PNG is written after the replay has
 * finished.
 */
#include "app/ReplayWindow.h"

#include "app/App.h"
#include "app/GameSession.h"
#include "app/ReplayPlayback.h"
#include "engine/render/AssetRegistry.h"
#include "render/DesktopInput.h"
#include "render/FrameBuilder.h"
#include "render/Frontend.h"
#include "render/PngFile.h"

#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>

namespace app {

namespace {

using Clock = std::chrono::steady_clock;

/// Paces and draws the frames as they run, and reads the watcher's keys in between.
class Watcher {
  public:
    Watcher(render::Frontend& frontend, render::FrameBuilder& builder)
        : _frontend(frontend), _builder(builder) {}

    // Once closed this returns at once, so the rest of the replay runs undrawn and at full speed,
    // still inside DriveReplay.
    void AfterFrame(engine::Engine& engine) {
        if (_closed) return;
        Draw(engine);
        // The wait is the frame's real delta divided by the speed: a 16.7 ms frame at 4x is due
        // after about 4.2 ms.
        const auto due = _last + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(
                                     engine.GetTime().UnscaledDeltaTime() / _speed));
        // Polls at least once per frame, even when the frame is already late, so keys and the
        // close button keep working.
        for (;;) {
            Poll();
            if (_closed) return;
            if (_paused && !_stepOnce) {
                std::this_thread::sleep_for(std::chrono::milliseconds(15));
                Draw(engine); // a paused picture still follows the window's size
                continue;
            }
            // While paused this is reached only with a step pending, which lets one frame go
            // without waiting for its due time.
            if (_paused || Clock::now() >= due) break;
            std::this_thread::sleep_for(
                std::min<Clock::duration>(due - Clock::now(), std::chrono::milliseconds(5)));
        }
        _stepOnce = false;
        // Counting from the due time rather than from now keeps small oversleeps from adding up.
        // After a two-second pause, the lag carried over is cut to 100 ms.
        _last = std::max(due, Clock::now() - std::chrono::milliseconds(100)); // no rush after a stall
    }

  private:
    void Draw(engine::Engine& engine) {
        // Laid out for the screen the replay had, scaled to the window's picture.
        _builder.Build(engine, engine.GetInput().ScreenSize(), _list);
        _frontend.Present(_list);
    }
    void Poll() {
        const render::WindowEvents events = render::DesktopInput::Poll(_keys, _frontend.GetWindow());
        if (events.quit || _keys.GetKeyDown(engine::Key::Escape)) _closed = true;
        if (_keys.GetKeyDown(engine::Key::Space)) _paused = !_paused;
        if (_keys.GetKeyDown(engine::Key::Num4)) _speed = _speed == 1.0 ? 4.0 : 1.0;
        // Space is handled above, so a pause begun in this same poll already allows a step.
        if (_paused && _keys.GetKeyDown(engine::Key::Right)) _stepOnce = true;
        _keys.EndFrame();
    }

    render::Frontend& _frontend;
    render::FrameBuilder& _builder;
    render::RenderList _list;
    engine::Input _keys; // the watcher's, never the game's: the game gets the replay's input
    Clock::time_point _last = Clock::now();
    double _speed = 1.0;
    bool _paused = false;
    bool _stepOnce = false;
    bool _closed = false;
};

} // namespace

int RunReplayWindow(GameSession& session, const Replay& replay, ReplayChecker& checker,
                    const ReplayWindowOptions& options, std::ostream& errors) {
    // The final 0 keeps a driver the user has set. Watching gets no such fallback, because it
    // needs a visible window.
    if (!options.watch && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
    render::Frontend frontend;
    render::WindowOptions window;
    window.width = options.width;
    window.height = options.height;
    window.title = "Ironbore replay";
    window.requireOnScreen = options.watch;
    const glm::ivec2 offscreen = options.watch ? glm::ivec2(0) : glm::ivec2(options.width, options.height);
    if (const std::string e = frontend.Open(window, offscreen); !e.empty()) {
        errors << "ironbore: " << e << '\n';
        return EXIT_STARTUP;
    }
    engine::Engine& engine = session.GetEngine();
    render::FrameBuilder builder(frontend.Assets());
    builder.RegisterAssets(engine.Assets());

    Watcher watcher(frontend, builder);
    // A frame of 0 or less selects the replay's last one.
    const int64_t target = options.frame > 0 ? options.frame : replay.endFrame;
    // decltype does not evaluate the call, so nothing is captured here.
    std::optional<decltype(frontend.Capture())> picture;
    render::RenderList list;
    // The game's render hand-off, which runs inside every frame, the demo bots' own included.
    engine.SetRenderCallback([&](engine::Engine& e) {
        if (options.watch) {
            watcher.AfterFrame(e);
            return;
        }
        // The filled picture doubles as the done flag: later frames still run and are checked, but
        // are not drawn.
        if (picture || e.GetTime().FrameCount() < target) return;
        builder.Build(e, e.GetInput().ScreenSize(), list); // the recorded screen, scaled to the picture
        frontend.Present(list);
        picture = frontend.Capture();
    });
    DriveReplay(session, replay, checker);
    // The callback holds references to this function's locals, so it must be removed before they
    // go out of scope.
    engine.SetRenderCallback(nullptr);
    if (options.watch) return EXIT_OK;
    // Still empty only when the replay ended before reaching the target frame.
    if (!picture) {
        errors << "ironbore: --frames: the replay ends at frame " << engine.GetTime().FrameCount()
               << ", before frame " << target << '\n';
        return EXIT_USAGE;
    }
    if (const std::string e = render::PngFile::Write(options.screenshot, *picture); !e.empty()) {
        errors << "ironbore: " << e << '\n';
        return EXIT_STARTUP;
    }
    return EXIT_OK;
}

} // namespace app
