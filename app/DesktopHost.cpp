/*
 * Opens the window, connects rendering and sound to the session's engine, and runs the session in
 * real time until the window closes or the frame limit is reached. Each pass polls input and focus
 * first, then runs one game frame with the time since the previous pass, then applies a changed
 * full-screen setting and waits out the rest of the frame. Drawing happens through the render
 * callback set here, not in the loop itself.
 */
#include "app/DesktopHost.h"

#include "app/App.h"
#include "app/GameSession.h"
#include "app/ReplayInput.h"
#include "engine/audio/AudioSystem.h"
#include "engine/render/AssetRegistry.h"
#include "render/DesktopInput.h"
#include "render/FrameBuilder.h"
#include "render/Frontend.h"
#include "render/SdlAudio.h"

#include <chrono>
#include <thread>

namespace app {

int RunDesktop(GameSession& session, const DesktopOptions& options, std::ostream& errors) {
    render::WindowOptions window;
    window.width = options.width;
    window.height = options.height;
    window.fullscreen = options.fullscreen;
    window.vsync = options.vsync;
    window.requireOnScreen = !options.allowInvisibleWindow;
    render::Frontend frontend;
    // An empty string means the window opened. On failure the engine has not been touched yet, so
    // there is nothing to undo.
    if (const std::string e = frontend.Open(window); !e.empty()) {
        errors << "ironbore: " << e << '\n';
        return EXIT_STARTUP;
    }
    engine::Engine& engine = session.GetEngine();
    render::FrameBuilder builder(frontend.Assets());
    builder.RegisterAssets(engine.Assets());
    if (options.sound)
        if (auto audio = render::SdlAudio::Open(engine.GetLog())) engine.Audio().SetBackend(std::move(audio));

    // Kept outside the callback, which captures it by reference together with the frontend and the
    // builder.
    render::RenderList list;
    engine.SetRenderCallback([&](engine::Engine& e) {
        const render::Viewport vp = frontend.TargetViewport();
        builder.Build(e, glm::vec2(vp.width, vp.height), list);
        frontend.Present(list);
    });

    FocusPause pause(engine.GetTime());
    const auto focus = [&](bool focused) {
        session.NoteFocus(focused); // a replay repeats it
        if (options.onFocusChanged)
            options.onFocusChanged(focused);
        else
            ApplyHostFocus(pause, focused);
    };

    using Clock = std::chrono::steady_clock;
    session.Start();
    // The clock starts after the loading scene is built, so that work does not count in the first
    // delta.
    Clock::time_point last = Clock::now();
    // The player's setting switches the window when it changes; --fullscreen only opens it so.
    bool fullscreenWanted = session.FullscreenWanted();
    for (int64_t frame = 0; options.maxFrames <= 0 || frame < options.maxFrames; ++frame) {
        const Clock::time_point frameStart = Clock::now();
        const render::WindowEvents events =
            render::DesktopInput::Poll(engine.GetInput(), frontend.GetWindow());
        if (events.quit) break; // every save is durable when written: nothing to flush
        if (events.focusLost) focus(false);
        if (events.focusGained) focus(true);
        const float delta = std::chrono::duration<float>(frameStart - last).count();
        // Measured from start to start, so each delta includes the previous frame's work and its
        // sleep.
        last = frameStart;
        session.Frame(delta);
        if (session.FullscreenWanted() != fullscreenWanted) {
            fullscreenWanted = session.FullscreenWanted();
            frontend.GetWindow().SetFullscreen(fullscreenWanted);
        }
        // Vsync paces most screens; the cap covers fast monitors and drivers without it.
        const int fps = engine.GetTime().TargetFrameRate();
        // At a target of 60 the next pass starts no earlier than 16.7 ms after this one; a frame
        // that already took longer does not wait.
        if (fps > 0)
            std::this_thread::sleep_until(frameStart + std::chrono::duration_cast<Clock::duration>(
                                                           std::chrono::duration<double>(1.0 / fps)));
    }
    // The session outlives this function, while the callback refers to its locals.
    engine.SetRenderCallback(nullptr);
    engine.Audio().SetBackend(nullptr);
    return EXIT_OK;
}

} // namespace app
