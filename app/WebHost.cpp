#include "app/WebHost.h"

#include "app/App.h"
#include "app/FocusPause.h"
#include "app/GameSession.h"
#include "engine/audio/AudioSystem.h"
#include "engine/render/AssetRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/BattleManager.h"
#include "game/battle/PauseMenu.h"
#include "game/battle/WorldManager.h"
#include "game/core/G.h"
#include "game/progression/UpgradesWindow.h"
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
    explicit WebGame(app::GameSession& s) : session(s), pause(s.GetEngine().GetTime()) {}
    app::GameSession& session;
    render::WebFrontend frontend;
    render::WebInput input;
    std::unique_ptr<render::FrameBuilder> builder;
    render::RenderList list;
    render::WebAudio* audio = nullptr; // owned by the engine's audio system
    app::FocusPause pause;
    double lastMs = 0.0;
    int64_t frames = 0;
    std::string state; // the last ironbore_state() answer, kept for the caller to read
};

WebGame* live = nullptr;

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
    if (game.audio) game.audio->Pump();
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

void LogToConsole(engine::LogLevel level, std::string_view message) {
    int flags = EM_LOG_CONSOLE;
    if (level == engine::LogLevel::Warning) flags |= EM_LOG_WARN;
    if (level == engine::LogLevel::Error) flags |= EM_LOG_ERROR;
    emscripten_log(flags, "%.*s", static_cast<int>(message.size()), message.data());
}

} // namespace

namespace app {

void ShowPageMessage(const std::string& text) {
    ironbore_show_message(text.c_str());
}

int StartWeb(GameSession& session, std::ostream& errors) {
    engine::Engine& engine = session.GetEngine();
    // Warnings go to the console as warnings, not as errors on the page's stderr.
    engine.GetLog().SetStderrEnabled(false);
    engine.GetLog().AddSink(LogToConsole);
    auto game = std::make_unique<WebGame>(session);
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
    WebGame* g = game.get();
    engine.SetRenderCallback([g](engine::Engine& e) {
        const render::Viewport vp = g->frontend.GameViewport();
        g->builder->Build(e, glm::vec2(vp.width, vp.height), g->list);
        g->frontend.Present(g->list);
    });
    game->input.Listen();
    emscripten_set_visibilitychange_callback(g, EM_FALSE, OnVisibility);
    session.Start();
    game->lastMs = emscripten_get_now();
    live = game.release(); // lives with the page
    emscripten_set_main_loop_arg(Frame, live, 0, EM_FALSE);
    return EXIT_OK;
}

} // namespace app

/// What the page's tests and tools read of the running game, as one JSON object: frames
/// drawn, the scene, time scale, whether a run is on, its pause menu open and a card offer
/// waiting for a tap, the pause button's rectangle on the canvas in CSS pixels, and the world
/// and level being played.
extern "C" EMSCRIPTEN_KEEPALIVE const char* ironbore_state() {
    if (!live) return "{}";
    engine::Engine& engine = live->session.GetEngine();
    const game::G* g = game::G::I;
    const auto* menu = engine.GetScene().FindObjectOfType<game::PauseMenu>();
    const auto* cards = engine.GetScene().FindObjectOfType<game::UpgradesWindow>();
    std::string button = "null";
    if (menu && menu->pauseButton && menu->pauseButton->Object().ActiveInHierarchy())
        if (const auto* rect = menu->pauseButton->Object().GetComponent<engine::RectTransform>()) {
            const engine::UiRect r = rect->Rect();
            const auto low = rect->LocalToScreenPoint(r.min);
            const auto high = rect->LocalToScreenPoint(r.max);
            const glm::vec2 css(live->frontend.Size()), drawable(live->frontend.DrawableSize());
            if (low && high && drawable.x > 0 && drawable.y > 0) {
                const glm::vec2 scale = css / drawable;
                const float left = std::min(low->x, high->x) * scale.x;
                const float top = (drawable.y - std::max(low->y, high->y)) * scale.y;
                button =
                    fmt::format(R"({{"x":{:.1f},"y":{:.1f},"width":{:.1f},"height":{:.1f}}})", left, top,
                                std::abs(high->x - low->x) * scale.x, std::abs(high->y - low->y) * scale.y);
            }
        }
    live->state = fmt::format(R"({{"frames":{},"scene":"{}","timeScale":{},"running":{},"pauseMenu":{},)"
                              R"("cards":{},"pauseButton":{},"world":{},"level":{}}})",
                              live->frames, engine.GetScene().ActiveSceneName(), engine.GetTime().TimeScale(),
                              g && g->battleManager && g->battleManager->IsRunning(),
                              menu && menu->menu && menu->menu->ActiveSelf(),
                              cards && cards->IsShown() && cards->AcceptsTaps(), button,
                              g && g->worldManager ? g->worldManager->WorldIndex() : -1,
                              g && g->worldManager ? g->worldManager->LevelIndex() : -1);
    return live->state.c_str();
}
