// Cost of the frame loop itself: many components and routines, nothing else.
#include "engine/core/Engine.h"

#include <benchmark/benchmark.h>

namespace {
// The update is a single increment, so the time measured is nearly all the engine's own dispatch.
struct Ticker : engine::Component {
    int ticks = 0;
    void OnUpdate() override { ++ticks; }
};
} // namespace

static void BM_EmptyFrameWith2000Components(benchmark::State& state) {
    engine::Engine engine;
    for (int i = 0; i < 2000; ++i) {
        auto& t = engine.GetScene().CreateObject("t").AddComponent<Ticker>();
        // 500 of the 2000 objects also run an endless routine, due about every 60 frames. Its
        // lambda captures nothing, since the coroutine outlives that temporary.
        if (i % 4 == 0)
            t.StartRoutine([]() -> engine::Routine {
                for (;;)
                    co_await engine::WaitSeconds(0.5f);
            }());
    }
    for (auto _ : state)
        engine.Frame(1.0f / 120.0f);
}
BENCHMARK(BM_EmptyFrameWith2000Components);
