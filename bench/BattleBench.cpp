// The cost of one battle frame of the whole game, headless: the shipped "GameScene" in a run
// of the first level with five wagons, a turret of every kind (one per wagon), three drones
// (one of each tier) and a saw of the last tier on every wagon, the terrain's blocks around
// the train, and a crowd of enemies walking at the train through a cloud of projectiles.
// Every system runs: terrain, train, turrets, drones, saws, enemies, projectiles, physics,
// particles, tweens, the experience gems, the HUD's model and the floating damage numbers.
// The card offers that the kills bring are answered with their first card between frames, so
// the run never stands paused.
//
// The crowd is kept at its size between timed frames (outside the timing): enemies that died
// are replaced, those that reached the train are walked back to the far end of their band,
// and spent projectiles are fired again from the wagons, so that every timed frame holds the
// same load. Enemies stand at a fixed density (a band whose length grows with
// their number), as a longer wave does, so the series shows how the frame grows with the
// number of things in it.
//   build/release/bench/ironbore_bench --benchmark_filter=Battle
// bench/battle-vs OLD_BENCH NEW_BENCH times two builds of this bench turn about on one core.
//
// The crowd stands behind the battle camera, so a build that leaves unseen limbs unposed pays
// little for it. BM_BattleFrameInView is the same battle with the camera turned round to look
// back over the whole crowd (a wide view reaching past the band's far end): every enemy and
// every damage number is in sight, as at the height of a long wave.
#include "content/GameContent.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/save/PrefsStore.h"
#include "game/battle/BattleManager.h"
#include "game/core/ConfigsManager.h"
#include "game/core/G.h"
#include "game/core/LineSink.h"
#include "game/core/LocalPublisherSdk.h"
#include "game/core/SafePublisherSdk.h"
#include "game/core/SaveLoadSystem.h"
#include "game/core/SaveRecordJson.h"
#include "game/enemies/EnemiesSpawner.h"
#include "game/enemies/Enemy.h"
#include "game/progression/LevelUpgradeManager.h"
#include "game/progression/UpgradesWindow.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/GameServices.h"
#include "game/terrain/Block.h"
#include "game/train/PlayerWagons.h"
#include "game/weapons/Projectile.h"
#include "game/weapons/CircularSaw.h"
#include "game/weapons/DroneAI.h"
#include "game/weapons/TurretAI.h"

#include "bench/BenchGame.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <stdexcept>
#include <vector>

namespace {

constexpr float STEP = 1.0f / 120.0f;
constexpr float ENEMIES_PER_METRE = 8.0f; // across the three lanes of the track
constexpr float BAND_GAP = 3.0f;          // metres between the last wagon and the crowd

class HeavyBattle {
  public:
    HeavyBattle(int enemies, int projectiles) : _enemyCount(enemies), _projectileCount(projectiles) {
        _engine.GetLog().SetStderrEnabled(false);
        _services.sdk = &_sdk;
        _services.content = &bench::ShippedContent();
        game::RegisterScenes(_engine, _services);
        game::PlayerData save;
        save.wagons.assign(game::PlayerWagons::MAX_WAGONS, game::WagonData(2));
        _engine.Prefs().SetString(game::SaveLoadSystem::PLAYER_DATA_KEY, game::PlayerDataToJson(save));
        _engine.GetScene().LoadScene(game::GAME_SCENE);
        _engine.Frame(STEP);
        game::G& g = *game::G::I;
        if (!g.battleManager->IsRunning()) g.battleManager->StartBattle();
        for (int i = 0; i < 30; ++i)
            _engine.Frame(STEP); // the level is laid out, the wagons grown in
        const auto* configs = _engine.GetScene().FindObjectOfType<game::ConfigsManager>();
        for (game::WeaponType type :
             {game::WeaponType::Crossbow, game::WeaponType::Flamer, game::WeaponType::Plasma,
              game::WeaponType::MiniGun, game::WeaponType::Missile})
            g.playerWagons->UpgradeTurret(*configs->GetWeaponConfig(type), 0);
        const game::WeaponConfig& drone = *configs->GetWeaponConfig(game::WeaponType::Drone);
        for (int tier = 0; tier < static_cast<int>(drone.tiers.size()); ++tier)
            g.playerWagons->UpgradeOtherWeapon(drone, tier);
        const game::WeaponConfig& saw = *configs->GetWeaponConfig(game::WeaponType::CircularSaw);
        g.playerWagons->UpgradeOtherWeapon(saw, static_cast<int>(saw.tiers.size()) - 1);
        _spawner = game::EnemiesSpawner::Instance;
        _spawner->StopSpawn(); // the bench keeps the crowd itself
        _zombie = *bench::ShippedContent().worlds[0].enemies.GetEnemyPreset(content::EnemyType::Zombie);
        // The crossbow's bolt, taken from a model of the first tier.
        game::WeaponAI& model = _engine.GetScene().Instantiate(
            configs->GetWeaponConfig(game::WeaponType::Crossbow)->tiers.front(),
            glm::vec3(0.0f, -50.0f, 0.0f));
        _bolt = model.projectilePrefab;
        model.Object().Destroy();
        TopUp();
        for (int i = 0; i < 10; ++i) {
            _engine.Frame(STEP);
            TopUp();
        }
    }
    ~HeavyBattle() { game::G::I = nullptr; }

    /// Turns the battle camera round over the crowd: from above the train it looks back along
    /// the track, with a view wide and deep enough to hold every enemy of the band.
    void LookAtCrowd() {
        engine::Camera* camera = engine::Camera::Main(_engine);
        if (!camera) throw std::runtime_error("the battle has no camera");
        camera->fieldOfView = 170.0f;
        camera->farClip = 100000.0f;
        engine::Transform& t = camera->GetTransform();
        t.SetRotation(engine::Transform::LookRotation(glm::vec3(0.0f, -0.05f, -1.0f)));
    }

    void Frame() { _engine.Frame(STEP); }

    /// Back to the full crowd, and the run going on past any card offer: outside the timing.
    void TopUp() {
        if (!_window) _window = _engine.GetScene().FindObjectOfType<game::UpgradesWindow>(true);
        if (_window && _window->IsShown() && !_window->Cards().empty() && game::LevelUpgradeManager::Instance)
            game::LevelUpgradeManager::Instance->SelectUpgrade(_window->Cards().front());
        const float trainZ = game::G::I->playerWagons->GetTransform().Position().z;
        const float bandLength = static_cast<float>(_enemyCount) / ENEMIES_PER_METRE;
        const float front = trainZ - 6.4f - BAND_GAP; // behind the last wagon
        engine::Random& random = _engine.GetRandom();
        for (game::Enemy* enemy : _spawner->Enemies()) {
            const glm::vec3 p = enemy->GetTransform().Position();
            if (p.z > front) enemy->GetTransform().SetPosition({p.x, p.y, front - bandLength});
        }
        while (static_cast<int>(_spawner->Enemies().size()) < _enemyCount) {
            ++spawned;
            game::Enemy* enemy = _spawner->SpawnEnemy(_zombie);
            if (!enemy) throw std::runtime_error("the zombie cannot be spawned");
            enemy->GetTransform().SetPosition(
                {random.Range(-1.5f, 1.5f), 0.0f, front - random.Range(0.0f, bandLength)});
        }
        std::erase_if(_shots, [](const engine::WeakRef<game::Projectile>& p) { return !p || p->Exploded(); });
        int flying = static_cast<int>(_shots.size());
        const std::vector<game::Enemy*>& crowd = _spawner->Enemies();
        for (; flying < _projectileCount; ++flying) {
            ++fired;
            // A bolt from the train at one of the crowd, as the turrets fire.
            game::Enemy* target = crowd[static_cast<size_t>(random.Range(0, static_cast<int>(crowd.size())))];
            const glm::vec3 from(random.Range(-1.0f, 1.0f), 1.2f, trainZ - random.Range(0.0f, 6.4f));
            game::Projectile& p = _engine.GetScene().Instantiate(_bolt, from);
            p.Launch(target, target->OriginPoint() - from, 1.0f, 0, 0);
            _shots.emplace_back(&p);
        }
    }

    int64_t spawned = 0; // enemies made again by TopUp
    int64_t fired = 0;   // projectiles fired again by TopUp

    int Enemies() const { return static_cast<int>(_spawner->Enemies().size()); }
    int Blocks() {
        int live = 0;
        for (const game::Block* b : _engine.GetScene().FindObjectsOfType<game::Block>())
            live += b->IsDead() ? 0 : 1;
        return live;
    }
    int Turrets() { return static_cast<int>(_engine.GetScene().FindObjectsOfType<game::TurretAI>().size()); }
    int Drones() { return static_cast<int>(_engine.GetScene().FindObjectsOfType<game::DroneAI>().size()); }
    int Saws() {
        int live = 0;
        for (const game::CircularSaw* saw : _engine.GetScene().FindObjectsOfType<game::CircularSaw>())
            live += saw->FireRate() > 0.0f ? 1 : 0;
        return live;
    }
    int Projectiles() {
        return static_cast<int>(_engine.GetScene().FindObjectsOfType<game::Projectile>().size());
    }

  private:
    engine::Engine _engine;
    bench::NoEvents _events;
    game::LocalPublisherSdk _local{_events};
    game::SafePublisherSdk _sdk{_local, _engine.GetLog()};
    game::GameServices _services;
    game::EnemiesSpawner* _spawner = nullptr;
    content::EnemyPreset _zombie;
    engine::Prefab<game::Projectile> _bolt;
    game::UpgradesWindow* _window = nullptr;               // lives as long as the scene
    std::vector<engine::WeakRef<game::Projectile>> _shots; // the bench's own, in flight
    int _enemyCount = 0;
    int _projectileCount = 0;
};

} // namespace

namespace bench {
// The timed frame alone, under a name of its own: an instruction count can collect just it
// (valgrind --tool=callgrind --toggle-collect='bench::TimedBattleFrame*').
__attribute__((noinline)) void TimedBattleFrame(HeavyBattle& battle) {
    battle.Frame();
}
} // namespace bench

namespace {

/// Bytes the heap holds now (what malloc handed out and has not had back).
double HeapInUse() {
    const struct mallinfo2 m = mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd);
}

void RunBattle(benchmark::State& state, bool inView) {
    const int enemies = static_cast<int>(state.range(0));
    const double heapBefore = HeapInUse();
    HeavyBattle battle(enemies, enemies);
    if (inView) {
        battle.LookAtCrowd();
        battle.Frame();
        battle.TopUp();
    }
    // The whole battle's memory, engine and scene included: its growth from one N to the
    // next, over the enemies and shots added, is the memory of one enemy with one shot.
    const double heapBattle = HeapInUse() - heapBefore;
    const int64_t spawnedBefore = battle.spawned, firedBefore = battle.fired;
    for (auto _ : state) {
        bench::TimedBattleFrame(battle);
        state.PauseTiming();
        battle.TopUp();
        state.ResumeTiming();
    }
    const auto frames = static_cast<double>(state.iterations());
    // What each frame went through: kills and spent shots, replaced before the next one.
    state.counters["kills_per_frame"] = static_cast<double>(battle.spawned - spawnedBefore) / frames;
    state.counters["shots_per_frame"] = static_cast<double>(battle.fired - firedBefore) / frames;
    state.counters["enemies"] = battle.Enemies();
    state.counters["projectiles"] = battle.Projectiles();
    state.counters["blocks"] = battle.Blocks();
    state.counters["turrets"] = battle.Turrets();
    state.counters["drones"] = battle.Drones();
    state.counters["saws"] = battle.Saws();
    state.counters["heap_bytes"] = heapBattle;
    state.SetComplexityN(enemies);
}

void BM_BattleFrame(benchmark::State& state) {
    RunBattle(state, false);
}
void BM_BattleFrameInView(benchmark::State& state) {
    RunBattle(state, true);
}
BENCHMARK(BM_BattleFrame)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Arg(8000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
// A fixed number of frames, for instruction counts: the same frame under callgrind.
BENCHMARK(BM_BattleFrameInView)
    ->Arg(250)
    ->Arg(1000)
    ->Arg(8000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(BM_BattleFrameInView)->Name("BM_BattleFrameInViewCounted")->Arg(1000)->Iterations(20)->Unit(benchmark::kMillisecond);
// The same frames on every build: a count of frames fixed per size instead of a time, so that
// a faster build does not time a later stage of the fight than a slower one (bench/battle-vs
// --bench BM_BattleFrameSteady or BM_BattleFrameInViewSteady).
BENCHMARK(BM_BattleFrame)->Name("BM_BattleFrameSteady")->Arg(250)->Iterations(3000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BattleFrame)->Name("BM_BattleFrameSteady")->Arg(1000)->Iterations(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BattleFrame)->Name("BM_BattleFrameSteady")->Arg(8000)->Iterations(150)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BattleFrameInView)->Name("BM_BattleFrameInViewSteady")->Arg(250)->Iterations(3000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BattleFrameInView)->Name("BM_BattleFrameInViewSteady")->Arg(1000)->Iterations(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BattleFrameInView)->Name("BM_BattleFrameInViewSteady")->Arg(8000)->Iterations(150)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BattleFrame)->Name("BM_BattleFrameCounted")->Arg(250)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(8000)->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace
