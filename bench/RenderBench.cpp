// Frames per second and draw calls of a synthetic battle at 540×960: 100 blocks, 300
// enemy-like capsules and 200 small projectiles, plus a ground, the train, particles and the
// HUD. Drawn offscreen (the offscreen video driver when there is no display), so on a
// machine without a GPU these are software-rendering figures.
//   build/release/bench/ironbore_bench --benchmark_filter=Render
#include "engine/core/Engine.h"
#include "engine/render/AssetRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "render/DemoScene.h"
#include "render/FrameBuilder.h"
#include "render/Frontend.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>

namespace {

// The same pair goes to Open, to both scene builders and to the engine's input, so the drawing
// surface and the layout computed for it agree.
constexpr int WIDTH = 540, HEIGHT = 960;

// The function-local static runs its initialiser once, on the first call, so both benchmarks share
// one frontend and opening it stays outside the timed loops. A failed open is remembered as well:
// later calls return nullptr without trying again, and each caller has to test for it. The static
// keeps ownership of the pointer.
render::Frontend* SharedFrontend() {
    static std::unique_ptr<render::Frontend> frontend = [] {
        // This has to happen before Open, because SDL reads the variable when its video part
        // starts. The final 0 leaves a driver already chosen in the environment untouched.
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
            setenv("SDL_VIDEODRIVER", "offscreen", 0);
        auto f = std::make_unique<render::Frontend>();
        if (const std::string e = f->Open(render::WindowOptions{}, glm::ivec2(WIDTH, HEIGHT)); !e.empty()) {
            std::fprintf(stderr, "RenderBench: %s\n", e.c_str());
            f.reset();
        }
        return f;
    }();
    return frontend.get();
}

void BM_RenderSyntheticBattle(benchmark::State& state) {
    render::Frontend* frontend = SharedFrontend();
    if (!frontend) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    render::RenderList list;
    float time = 0.0f;
    for (auto _ : state) {
        render::DemoScene::Build(list, frontend->Assets(), glm::vec2(WIDTH, HEIGHT), render::DemoCounts{},
                                 time);
        frontend->Present(list);
        // Finish is inside the loop so that its cost is charged to the frame just presented.
        frontend->GetRenderer().Finish();
        // Scene time moves by a fixed step whatever the real speed, so iteration n draws the same
        // moment on a slow and a fast machine; 60 iterations cover one second.
        time += 1.0f / 60.0f;
    }
    // kIsRate divides the count by elapsed time, which is wall-clock time because of UseRealTime
    // below: 120 iterations in 2 s report 60.
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // This and the next counter describe the last frame drawn, not an average over the run.
    state.counters["draw_calls"] = frontend->GetRenderer().LastFrame().drawCalls;
    state.counters["instances"] = frontend->GetRenderer().LastFrame().meshInstances;
}
BENCHMARK(BM_RenderSyntheticBattle)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same battle as engine objects: what reading the scene each frame adds.
void BM_RenderBattleFromScene(benchmark::State& state) {
    render::Frontend* frontend = SharedFrontend();
    if (!frontend) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    engine::Engine engine;
    engine.GetLog().SetStderrEnabled(false);
    engine.GetInput().SetScreenSize(glm::vec2(WIDTH, HEIGHT));
    render::FrameBuilder builder(frontend->Assets());
    builder.RegisterAssets(engine.Assets());
    engine::GameObject& cam = engine.GetScene().CreateObject("camera");
    cam.GetTransform().SetPosition({0.0f, 10.0f, -5.0f});
    cam.GetTransform().LookAt({0.0f, 0.0f, 9.0f});
    cam.AddComponent<engine::Camera>().isMain = true;
    // Every call makes its own Material, even for a texture already in use, so the 600 objects
    // below share no material pointers.
    const auto add = [&](engine::PrimitiveShape shape, glm::vec3 at, glm::vec3 scale, const char* texture) {
        auto material = std::make_shared<engine::Material>("m");
        material->SetTexture("_BaseTexture", texture);
        engine::GameObject& o = engine.GetScene().CreateObject("o");
        o.GetTransform().SetPosition(at);
        o.GetTransform().SetLocalScale(scale);
        o.AddComponent<engine::MeshRenderer>(shape, material);
    };
    // Five columns by twenty rows: i = 7 stands at x = 0, z = 5. Every third cube, starting with
    // the first, is iron.
    for (int i = 0; i < 100; ++i)
        add(engine::PrimitiveShape::Cube,
            {static_cast<float>(i % 5 - 2), 0.5f, 4.0f + static_cast<float>(i / 5)}, glm::vec3(1.0f),
            i % 3 ? "stone" : "iron");
    // Even i go left and odd i right, 4 to 9 units from the middle: i = 7 gives x = 5, z = 3. The
    // pattern repeats after 120, so some capsules stand in the same place.
    for (int i = 0; i < 300; ++i)
        add(engine::PrimitiveShape::Capsule,
            {(i % 2 ? 1.0f : -1.0f) * (4.0f + static_cast<float>(i % 6)), 0.9f,
             static_cast<float>(i % 40) - 4.0f},
            glm::vec3(0.55f, 0.9f, 0.55f), "zombie_green");
    // 9 and 25 share no factor, so positions would repeat only after 225 and no two of the 200
    // spheres coincide.
    for (int i = 0; i < 200; ++i)
        add(engine::PrimitiveShape::Sphere, {static_cast<float>(i % 9 - 4), 1.5f, static_cast<float>(i % 25)},
            glm::vec3(0.18f), "white");
    render::RenderList list;
    // engine.Frame is not called, so the objects stay where they were put and no simulation time
    // is mixed into the figure.
    for (auto _ : state) {
        builder.Build(engine, glm::vec2(WIDTH, HEIGHT), list);
        frontend->Present(list);
        frontend->GetRenderer().Finish();
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draw_calls"] = frontend->GetRenderer().LastFrame().drawCalls;
    state.counters["instances"] = frontend->GetRenderer().LastFrame().meshInstances;
}
BENCHMARK(BM_RenderBattleFromScene)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
