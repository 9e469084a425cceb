// Cost of the tween pass: a crowd of pops, pulses and setter tweens running at once.
#include "engine/core/Engine.h"
#include "engine/tween/TweenManager.h"

#include <benchmark/benchmark.h>

static void BM_TweenFrameWithManyTweens(benchmark::State& state) {
    engine::Engine engine;
    engine::TweenManager& tweens = engine.Tweens();
    const int count = static_cast<int>(state.range(0));
    float sink = 0.0f;
    for (int i = 0; i < count; ++i) {
        engine::Transform& t = engine.GetScene().CreateObject("t").GetTransform();
        // The three kinds are dealt in turn: a count of 100 gives 34 scales, 33 rotations and 33
        // setters. All loop with -1, that is without end, so the number of running tweens stays
        // constant while frames are timed.
        switch (i % 3) {
        case 0:
            tweens.Scale(t, 1.2f, 1.5f).SetEase(engine::Ease::InOutSine).SetLoops(-1, engine::LoopType::Yoyo);
            break;
        case 1:
            tweens.RotateBy(t, {0.0f, 0.0f, 360.0f}, 2.0f).SetEase(engine::Ease::Linear).SetLoops(-1);
            break;
        default:
            tweens.Float(0.0f, 1.0f, 0.3f, [&sink](float v) { sink += v; })
                .SetLoops(-1)
                .SetTarget(t.Object());
            break;
        }
    }
    for (auto _ : state)
        engine.Frame(1.0f / 120.0f);
    // Keeps the setters' sum observable, so the compiler cannot drop the additions.
    benchmark::DoNotOptimize(sink);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_TweenFrameWithManyTweens)->Arg(100)->Arg(1000);

// Short pops started and finished continuously: creation, completion and compaction.
static void BM_TweenPopChurn(benchmark::State& state) {
    engine::Engine engine;
    engine::TweenManager& tweens = engine.Tweens();
    engine::Transform& t = engine.GetScene().CreateObject("t").GetTransform();
    for (auto _ : state) {
        // All ten pops act on the same transform. Each lasts 0.05 s, three frames at this step,
        // and its completion starts a second tween back to 1.0 from inside the callback.
        for (int i = 0; i < 10; ++i)
            tweens.Scale(t, 1.25f, 0.05f).OnComplete([&tweens, &t] { tweens.Scale(t, 1.0f, 0.05f); });
        engine.Frame(1.0f / 60.0f);
    }
    // Counts the ten pops only, not the follow-up tweens.
    state.SetItemsProcessed(state.iterations() * 10);
}
BENCHMARK(BM_TweenPopChurn);
