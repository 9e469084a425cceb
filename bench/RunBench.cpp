// One whole run of the shipped first level of world 0, played headless by the demo player at
// the desktop's frame step, on an in-memory store. Reports how many times faster than real
// time the game runs ("x_real_time": seconds of game time per second of wall-clock time).
#include "app/Demo.h"
#include "content/GameContent.h"
#include "engine/core/Engine.h"
#include "game/core/G.h"
#include "game/core/LineSink.h"
#include "game/core/LocalPublisherSdk.h"
#include "game/core/SafePublisherSdk.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/GameServices.h"

#include "bench/BenchGame.h"

#include <benchmark/benchmark.h>

#include <stdexcept>

namespace {

constexpr float STEP = 1.0f / 120.0f;
constexpr int MAX_FRAMES = 120 * 600;

void BM_RunFirstLevel(benchmark::State& state) {
    double gameSeconds = 0.0;
    int64_t frames = 0;
    for (auto _ : state) {
        engine::Engine engine;
        engine.GetLog().SetStderrEnabled(false);
        bench::NoEvents events;
        game::LocalPublisherSdk local(events);
        game::SafePublisherSdk sdk(local, engine.GetLog());
        game::GameServices services;
        services.sdk = &sdk;
        services.content = &bench::ShippedContent();
        game::RegisterScenes(engine, services);
        engine.GetScene().LoadScene(game::GAME_SCENE);
        app::DemoPlayer player(engine);
        int frame = 0;
        for (; frame < MAX_FRAMES; ++frame) {
            engine.Frame(STEP);
            if (!player.AfterFrame()) break;
        }
        if (player.GetOutcome() != app::DemoPlayer::Outcome::Won) state.SkipWithError("the run was not won");
        gameSeconds += engine.GetTime().TimeSinceStartPrecise();
        frames += frame;
        game::G::I = nullptr; // the engine drops its scene without hooks
    }
    state.counters["x_real_time"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    state.counters["game_s"] = gameSeconds / static_cast<double>(state.iterations());
    state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RunFirstLevel)->Unit(benchmark::kMillisecond);

} // namespace
