// Steady driving over the track: every frame the train moves one row on, the generator lays
// the next row from its pool and recycles the oldest. Reports rows laid per second; with
// pooling the cost per row stays flat however long the drive.
#include "content/WorldConfig.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/terrain/ChunkGenerator.h"

#include <benchmark/benchmark.h>

namespace {

void BM_ChunkGeneratorSteadyDrive(benchmark::State& state) {
    engine::Engine engine;
    engine.GetLog().SetStderrEnabled(false);
    engine::Transform& train = engine.GetScene().CreateObject("train").GetTransform();
    auto& generator = engine.GetScene().CreateObject("terrain").AddComponent<game::ChunkGenerator>();
    auto material = std::make_shared<engine::Material>("Block");
    generator.player = &train;
    generator.blockPrefab = {"Block", [material](engine::GameObject& root) -> game::Block& {
                                 root.AddComponent<engine::BoxCollider>(glm::vec3(1.0f));
                                 root.AddComponent<engine::MeshRenderer>(engine::PrimitiveShape::Cube,
                                                                         material);
                                 return root.AddComponent<game::Block>();
                             }};
    content::LevelBlock stone{"Stone", 0.7f, "stone", content::BlockType::Stone, 1, 10.0f};
    content::LevelBlock coal{"Coal", 0.3f, "coal", content::BlockType::Coal, 2, 12.0f};
    generator.obsidianBlock = {"Obsidian", 0.0f, "obsidian", content::BlockType::Obsidian, 2, 25.0f};
    generator.Setup({stone, coal}, {}); // endless random rows
    float z = 0.0f;
    engine.Frame(0.02f);
    for (auto _ : state) {
        z += generator.blockSize;
        train.SetPosition(glm::vec3(0.0f, 0.0f, z));
        engine.Frame(0.02f);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["pooled"] = static_cast<double>(generator.PooledBlockCount());
}
BENCHMARK(BM_ChunkGeneratorSteadyDrive);

} // namespace
