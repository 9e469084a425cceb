#include "app/WebHost.h"

#include "app/App.h"
#include "app/Demo.h"
#include "app/FocusPause.h"
#include "app/GameSession.h"
#include "app/WebEventLog.h"
#include "app/WebOptions.h"
#include "app/WebSaveTransfer.h"
#include "content/GameContent.h"
#include "engine/audio/AudioSystem.h"
#include "engine/render/AssetRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/PagedScrollView.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/BattleManager.h"
#include "game/battle/PauseMenu.h"
#include "game/battle/WorldManager.h"
#include "game/core/G.h"
#include "game/menu/MainMenu.h"
#include "game/menu/MapSelectorUI.h"
#include "game/progression/UpgradesWindow.h"
#include "game/train/PlayerWagons.h"
#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/TutorialStep.h"
#include "render/FrameBuilder.h"
#include "render/WebAudio.h"
#include "render/WebFrontend.h"
#include "render/WebInput.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>
#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <memory>
#include <optional>

namespace {

// JavaScript, which the C++ formatter would break:
// clang-format off
EM_JS(void, ironbore_show_message, (const char* text), {
    if (window.ironboreShowMessage) window.ironboreShowMessage(UTF8ToString(text));
});

// Set by the page when another tab has taken the save over: this one must not write to it.
EM_JS(int, ironbore_page_stopped, (), {
    return window.ironboreStopped ? 1 : 0;
});

// The page's time to its first picture, for the page and its benchmark.
EM_JS(void, ironbore_first_frame, (), {
    if (window.ironboreFirstFrame) window.ironboreFirstFrame();
});
// clang-format on

/// Everything a frame needs, alive as long as the page.
struct WebGame {
    WebGame(app::GameSession& s, app::WebEventLog& e) : session(s), events(e), pause(s.GetEngine().GetTime()) {}
    app::GameSession& session;
    app::WebEventLog& events;
    render::WebFrontend frontend;
    render::WebInput input;
    std::unique_ptr<render::FrameBuilder> builder;
    render::RenderList list;
    render::WebAudio* audio = nullptr; // owned by the engine's audio system
    app::FocusPause pause;
    std::unique_ptr<app::DemoPlayer> demo; // the page's ?demo: a bot plays
    double lastMs = 0.0;
    int64_t frames = 0;
    std::string state; // the last ironbore_state() or ironbore_rect() answer, kept for the caller to read
};

WebGame* live = nullptr;

/// The desktop window's default width, in pixels: the frame-time label is sized for it.
constexpr float DESKTOP_WINDOW_WIDTH = 540.0f;

/// A call sooner than this share of the target frame time after the last frame is skipped.
constexpr double SKIP_FRACTION = 0.6;

void Frame(void* data) {
    WebGame& game = *static_cast<WebGame*>(data);
    engine::Engine& engine = game.session.GetEngine();
    const double now = emscripten_get_now();
    // The browser calls at the screen's rate; on a fast screen (120 Hz and up) every other
    // call is skipped to keep near the game's target rate, and the screen keeps showing the
    // last picture. A screen at the target rate or a little above it keeps every call.
    const int fps = engine.GetTime().TargetFrameRate();
    if (fps > 0 && now - game.lastMs < SKIP_FRACTION * 1000.0 / fps) return;
    game.frontend.Resize();
    game.input.Poll(engine.GetInput(), game.frontend);
    const float delta = static_cast<float>((now - game.lastMs) / 1000.0);
    game.lastMs = now;
    game.session.Frame(delta);
    if (game.demo) game.demo->AfterFrame();
    if (game.audio) game.audio->Pump();
    game.events.Keep(engine.GetLog());
    if (++game.frames == 1) ironbore_first_frame();
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* data) {
    WebGame& game = *static_cast<WebGame*>(data);
    engine::Engine& engine = game.session.GetEngine();
    app::FocusChanged(engine, game.pause, !e->hidden);
    if (e->hidden && !ironbore_page_stopped()) {
        // A hidden tab may be closed or discarded without another word: keep the backup fresh.
        std::string error;
        if (!engine.Prefs().Backup(error)) engine.GetLog().Warning("save: no backup: " + error);
    }
    return EM_FALSE;
}

// Without its GPU resources the game cannot be seen, so it must not be played: the run pauses
// as for a hidden tab, and goes on from its pause menu once the picture is back.
EM_BOOL OnContextLost(int, const void*, void* data) {
    WebGame& game = *static_cast<WebGame*>(data);
    game.frontend.ContextLost();
    app::FocusChanged(game.session.GetEngine(), game.pause, false);
    game.session.GetEngine().GetLog().Warning("graphics: the WebGL context was lost; waiting for it to come back");
    return EM_TRUE; // the default would give the context up for good
}

EM_BOOL OnContextRestored(int, const void*, void* data) {
    WebGame& game = *static_cast<WebGame*>(data);
    engine::Engine& engine = game.session.GetEngine();
    if (const std::string e = game.frontend.ContextRestored(); !e.empty()) {
        engine.GetLog().Error("graphics: the restored WebGL context cannot be used: " + e);
        app::ShowPageMessage("The game lost its graphics and cannot get them back: " + e +
                             ". Reload the page; your progress is saved.");
        return EM_TRUE;
    }
    app::FocusChanged(engine, game.pause, true);
    engine.GetLog().Info("graphics: the WebGL context is back; every resource was built again");
    return EM_TRUE;
}

void LogToConsole(engine::LogLevel level, std::string_view message) {
    int flags = EM_LOG_CONSOLE;
    if (level == engine::LogLevel::Warning) flags |= EM_LOG_WARN;
    if (level == engine::LogLevel::Error) flags |= EM_LOG_ERROR;
    emscripten_log(flags, "%.*s", static_cast<int>(message.size()), message.data());
}

/// The rectangle of an element on the canvas in CSS pixels (y down), as JSON, or "null".
std::string CssRect(const engine::RectTransform& rect, const render::WebFrontend& frontend) {
    const engine::UiRect r = rect.Rect();
    const auto low = rect.LocalToScreenPoint(r.min);
    const auto high = rect.LocalToScreenPoint(r.max);
    const glm::vec2 css(frontend.Size()), drawable(frontend.DrawableSize());
    if (!low || !high || drawable.x <= 0 || drawable.y <= 0) return "null";
    const glm::vec2 scale = css / drawable;
    const float left = std::min(low->x, high->x) * scale.x;
    const float top = (drawable.y - std::max(low->y, high->y)) * scale.y;
    return fmt::format(R"({{"x":{:.1f},"y":{:.1f},"width":{:.1f},"height":{:.1f}}})", left, top,
                       std::abs(high->x - low->x) * scale.x, std::abs(high->y - low->y) * scale.y);
}

} // namespace

namespace app {

void ShowPageMessage(const std::string& text) {
    ironbore_show_message(text.c_str());
}

int StartWeb(GameSession& session, const WebOptions& options, WebEventLog& events, std::ostream& errors) {
    engine::Engine& engine = session.GetEngine();
    // Warnings go to the console as warnings, not as errors on the page's stderr.
    engine.GetLog().SetStderrEnabled(false);
    engine.GetLog().AddSink(LogToConsole);
    for (const std::string& name : options.ignored)
        engine.GetLog().Warning(fmt::format("page: the option \"{}\" means nothing here; ignored", name));
    auto game = std::make_unique<WebGame>(session, events);
    if (const std::string e = game->frontend.Open(); !e.empty()) {
        errors << "ironbore: " << e << '\n';
        ShowPageMessage("The game cannot start: " + e + ".");
        return EXIT_STARTUP;
    }
    game->builder = std::make_unique<render::FrameBuilder>(game->frontend.Assets());
    game->builder->RegisterAssets(engine.Assets());
    if (auto audio = render::WebAudio::Open(engine.GetLog())) {
        game->audio = audio.get();
        engine.Audio().SetBackend(std::move(audio));
    }
    if (options.demo) game->demo = std::make_unique<DemoPlayer>(engine, *options.demo, &session.Content().weapons);
    WebGame* g = game.get();
    engine.SetRenderCallback([g](engine::Engine& e) {
        if (g->frontend.IsContextLost()) return;
        const render::Viewport vp = g->frontend.GameViewport();
        // The frame-time label takes the share of the width it has in the desktop's window.
        g->builder->SetGuiScale(static_cast<float>(vp.width) / DESKTOP_WINDOW_WIDTH);
        g->builder->Build(e, glm::vec2(vp.width, vp.height), g->list);
        g->frontend.Present(g->list);
    });
    game->input.Listen();
    emscripten_set_visibilitychange_callback(g, EM_FALSE, OnVisibility);
    emscripten_set_webglcontextlost_callback(render::WebFrontend::CANVAS, g, EM_FALSE, OnContextLost);
    emscripten_set_webglcontextrestored_callback(render::WebFrontend::CANVAS, g, EM_FALSE, OnContextRestored);
    session.SetShowFrameTime(options.showFrameTime);
    session.Start();
    game->lastMs = emscripten_get_now();
    live = game.release(); // lives with the page
    emscripten_set_main_loop_arg(Frame, live, 0, EM_FALSE);
    return EXIT_OK;
}

} // namespace app

/// What the page's tests and tools read of the running game, as one JSON object: frames
/// drawn, the scene, time scale, whether a run is on, its pause menu open, a card offer
/// waiting for a tap and the run ended (won or lost), the pause button's rectangle on the canvas in CSS pixels, the world and
/// level being played, the train's distance, the main menu's tab and the map's page, the
/// tutorial step on screen, the graphics context (lost, and how often it was built) and the
/// game's clock.
extern "C" EMSCRIPTEN_KEEPALIVE const char* ironbore_state() {
    if (!live) return "{}";
    engine::Engine& engine = live->session.GetEngine();
    const game::G* g = game::G::I;
    const auto* menu = engine.GetScene().FindObjectOfType<game::PauseMenu>();
    const auto* cards = engine.GetScene().FindObjectOfType<game::UpgradesWindow>();
    std::string button = "null";
    if (menu && menu->pauseButton && menu->pauseButton->Object().ActiveInHierarchy())
        if (const auto* rect = menu->pauseButton->Object().GetComponent<engine::RectTransform>())
            button = CssRect(*rect, live->frontend);
    const bool menus = g && g->mainMenu && g->mainMenu->Object().ActiveInHierarchy();
    const engine::PagedScrollView* pager =
        g && g->worldManager && g->worldManager->mapSelector ? g->worldManager->mapSelector->scrollSnap : nullptr;
    const game::TutorialStep* step = g && g->tutorialManager ? g->tutorialManager->CurrentStep() : nullptr;
    live->state = fmt::format(
        R"({{"frames":{},"scene":"{}","timeScale":{},"running":{},"pauseMenu":{},)"
        R"("cards":{},"ended":{},"pauseButton":{},"world":{},"level":{},"distance":{:.3f},"menu":{},"mapPage":{},)"
        R"("tutorialStep":"{}","contextLost":{},"gpuBuilds":{},"gameTime":{:.3f}}})",
        live->frames, engine.GetScene().ActiveSceneName(), engine.GetTime().TimeScale(),
        g && g->battleManager && g->battleManager->IsRunning(), menu && menu->menu && menu->menu->ActiveSelf(),
        cards && cards->IsShown() && cards->AcceptsTaps(), g && g->battleManager && g->battleManager->HasEnded(),
        button,
        g && g->worldManager ? g->worldManager->WorldIndex() : -1,
        g && g->worldManager ? g->worldManager->LevelIndex() : -1,
        g && g->playerWagons ? g->playerWagons->GetTransform().Position().z : 0.0f,
        menus ? static_cast<int>(g->mainMenu->CurrentMenu()) : -1, pager ? pager->CurrentPage() : -1,
        step ? step->stepName : "", live->frontend.IsContextLost(), live->frontend.Builds(),
        engine.GetTime().TimeSinceStartPrecise());
    return live->state.c_str();
}

/// The rectangle on the canvas, in CSS pixels, of the object of that name that is on screen
/// (the first of that name when none is), as JSON; "null" without one.
extern "C" EMSCRIPTEN_KEEPALIVE const char* ironbore_rect(const char* name) {
    if (!live || !name) return "null";
    const engine::Scene& scene = live->session.GetEngine().GetScene();
    const engine::RectTransform* found = nullptr;
    for (const engine::RectTransform* rect : scene.FindObjectsOfType<engine::RectTransform>(true)) {
        if (rect->Object().Name() != name) continue;
        if (rect->Object().ActiveInHierarchy()) {
            found = rect;
            break;
        }
        if (!found) found = rect;
    }
    live->state = found ? CssRect(*found, live->frontend) : "null";
    return live->state.c_str();
}
