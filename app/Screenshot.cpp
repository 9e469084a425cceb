/*
 * Runs the game for a set number of fixed steps and saves the final frame as a PNG. RunScreenshot
 * opens an offscreen frontend, sets the screen size and installs a render callback before the
 * session starts, then steps the session in a loop. Between frames it may show a named object, let
 * the demo player act and tap a named button.
 */
#include "app/Screenshot.h"
#include "content/GameContent.h"

#include "app/App.h"
#include "app/Demo.h"
#include "app/GameSession.h"
#include "engine/render/AssetRegistry.h"
#include "engine/ui/Button.h"
#include "render/FrameBuilder.h"
#include "render/Frontend.h"
#include "render/PngFile.h"

#include <charconv>
#include <optional>
#include <cstdlib>

namespace app {

int RunScreenshot(GameSession& session, const ScreenshotOptions& options, std::ostream& errors) {
    // Without a display, the offscreen driver still gives a real OpenGL context.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    render::Frontend frontend;
    if (const std::string e =
            frontend.Open(render::WindowOptions{}, glm::ivec2(options.width, options.height));
        !e.empty()) {
        errors << "ironbore: " << e << '\n';
        return EXIT_STARTUP;
    }
    engine::Engine& engine = session.GetEngine();
    render::FrameBuilder builder(frontend.Assets());
    builder.RegisterAssets(engine.Assets());
    engine.GetInput().SetScreenSize(glm::vec2(options.width, options.height));

    render::RenderList list;
    int frame = 0;
    // Only the last frame is drawn; the others still run the whole game, GUI pass included.
    engine.SetRenderCallback([&](engine::Engine& e) {
        // Reads the loop counter by reference: with 120 frames, drawing starts when it reaches
        // 119.
        if (frame + 1 < options.frames) return;
        builder.Build(e, glm::vec2(options.width, options.height), list);
        frontend.Present(list);
    });
    std::optional<DemoPlayer> player;
    if (options.policy) player.emplace(engine, *options.policy, &session.Content().weapons);
    session.Start();
    bool shown = options.show.empty();
    bool clicked = options.click.empty();
    // At least one frame runs, so there is a picture even for a count of 0 or less.
    for (frame = 0; frame < std::max(options.frames, 1); ++frame) {
        // The search repeats before each frame until the object exists, and the frame that follows
        // already has it active.
        if (!shown)
            if (engine::GameObject* object = engine.GetScene().Find(options.show)) {
                object->SetActive(true);
                shown = true;
            }
        session.Frame(options.step);
        if (player) player->AfterFrame();
        if (clicked) continue;
        engine::GameObject* object = engine.GetScene().Find(options.click);
        engine::Button* button = object ? object->GetComponent<engine::Button>() : nullptr;
        // A button that is missing or not yet interactable is tried again after the next frame.
        // The tap falls between frames, so its effect shows from the following one.
        if (button && button->IsInteractable()) {
            button->Click();
            clicked = true;
        }
    }
    // A missed tap is reported, but the picture is still written and the exit code stays that of
    // success.
    if (!clicked) errors << "ironbore: --click: no button \"" << options.click << "\" took a tap\n";
    // The callback refers to locals of this function and must not outlive them.
    engine.SetRenderCallback(nullptr);

    if (const std::string e = render::PngFile::Write(options.path, frontend.Capture()); !e.empty()) {
        errors << "ironbore: " << e << '\n';
        return EXIT_STARTUP;
    }
    return EXIT_OK;
}

} // namespace app
