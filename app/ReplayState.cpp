/*
 * Condenses the running game into one ReplayCheck, so that two runs of the same replay can be
 * compared part by part. CheckState walks the train, enemies, blocks, coins and run level in turn,
 * feeds each into its own Hasher and stores the hash beside a whole number a person can read. It
 * reads the game through const pointers. A part whose manager is absent keeps the hash of no input
 * and the figure 0.
 */
#include "app/ReplayState.h"

#include "engine/core/Engine.h"
#include "game/battle/BattleManager.h"
#include "game/battle/LevelManager.h"
#include "game/core/G.h"
#include "game/core/GameResourcesManager.h"
#include "game/enemies/EnemiesSpawner.h"
#include "game/enemies/Enemy.h"
#include "game/progression/LevelExpManager.h"
#include "game/terrain/Block.h"
#include "game/terrain/ChunkGenerator.h"
#include "game/train/PlayerWagons.h"
#include "game/train/Wagon.h"
#include "game/weapons/DroneAI.h"

#include <cmath>
#include <cstring>

namespace app {

namespace {

/// FNV-1a over the exact bits of what is added.
class Hasher {
  public:
    // Takes the eight bytes lowest first by shifting, so the result does not depend on the
    // machine's byte order.
    void Add(uint64_t value) {
        for (int i = 0; i < 8; ++i) {
            _hash ^= (value >> (8 * i)) & 0xFF;
            _hash *= 0x100000001b3ull;
        }
    }
    // Hashing the bits is stricter than comparing values: 0.0 and -0.0 are equal but hash
    // differently.
    void Add(float value) {
        uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        Add(uint64_t{bits});
    }
    void Add(double value) {
        uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        Add(bits);
    }
    // Without this overload a bool would be ambiguous between the number overloads. A plain int
    // still is, which is why callers widen integers to uint64_t.
    void Add(bool value) { Add(uint64_t{value}); }
    void Add(glm::vec3 v) {
        Add(v.x);
        Add(v.y);
        Add(v.z);
    }
    void Add(const game::BigValue& value) {
        Add(value.Mantissa());
        Add(static_cast<uint64_t>(value.Exponent()));
    }
    // Folds the upper half into the lower, so all 64 bits affect the 32 that are kept.
    uint32_t Value() const { return static_cast<uint32_t>(_hash ^ (_hash >> 32)); }

  private:
    uint64_t _hash = 0xcbf29ce484222325ull;
};

// Rounds to the nearest whole number, halves away from zero. NaN and infinities give 0, and the
// clamp keeps the cast in range, since converting a double that does not fit int64_t is undefined.
int64_t Whole(double value) {
    if (!std::isfinite(value)) return 0;
    return static_cast<int64_t>(std::clamp(std::round(value), -9e15, 9e15));
}

// The order of these adds is part of the hash; moving one changes the result for the same state.
void AddDamageable(Hasher& h, const game::DamageableObject& object) {
    h.Add(object.Object().ActiveInHierarchy());
    h.Add(object.Hp());
    h.Add(object.IsDead());
    h.Add(object.GetTransform().Position());
}

} // namespace

ReplayCheck CheckState(engine::Engine& engine) {
    ReplayCheck check;
    check.frame = engine.GetTime().FrameCount();
    check.gameMillis = Whole(engine.GetTime().TimeSinceStartPrecise() * 1000.0);
    const game::G* g = game::G::I;
    // Stores both results under the aspect's index, so hash and figure stay paired.
    const auto set = [&check](ReplayAspect aspect, const Hasher& h, int64_t value) {
        check.hashes[static_cast<size_t>(aspect)] = h.Value();
        check.values[static_cast<size_t>(aspect)] = value;
    };

    Hasher train;
    double trainHp = 0.0;
    if (g && g->playerWagons) {
        const game::PlayerWagons& wagons = *g->playerWagons;
        train.Add(wagons.GetTransform().Position());
        train.Add(uint64_t(wagons.CurrentWagonsCount()));
        for (const game::Wagon* wagon : wagons.wagons) {
            if (!wagon) continue;
            AddDamageable(train, *wagon);
            train.Add(static_cast<uint64_t>(static_cast<int64_t>(wagon->TurretType())));
            train.Add(static_cast<uint64_t>(wagon->TurretTier()));
            // The hash covers dead and inactive wagons too, while the readable figure sums the
            // health of active, living ones.
            if (wagon->Object().ActiveInHierarchy() && !wagon->IsDead()) trainHp += wagon->Hp();
        }
        for (const game::DroneAI* drone : wagons.Drones())
            if (drone) train.Add(drone->GetTransform().Position());
    }
    set(ReplayAspect::Train, train, Whole(trainHp));

    Hasher enemies;
    int64_t alive = 0;
    if (const game::EnemiesSpawner* spawner = game::EnemiesSpawner::Instance) {
        // The hash depends on the list's order: the same enemies in another order give another
        // value.
        for (const game::Enemy* enemy : spawner->Enemies()) {
            if (!enemy) continue;
            AddDamageable(enemies, *enemy);
            alive += enemy->IsDead() ? 0 : 1;
        }
        enemies.Add(uint64_t(spawner->KilledCount()));
    }
    set(ReplayAspect::Enemies, enemies, alive);

    Hasher blocks;
    int64_t standing = 0;
    if (g && g->levelManager && g->levelManager->chunkGenerator) {
        for (const game::Block* block : g->levelManager->chunkGenerator->SpawnedBlocks()) {
            if (!block) continue;
            AddDamageable(blocks, *block);
            // The condition groups as (dead or inactive) ? 0 : 1, so a block must be both alive
            // and active to count.
            standing += block->IsDead() || !block->Object().ActiveInHierarchy() ? 0 : 1;
        }
    }
    set(ReplayAspect::Blocks, blocks, standing);

    Hasher coins;
    int64_t runCoins = 0;
    if (g && g->battleManager) {
        coins.Add(g->battleManager->Coins());
        runCoins = Whole(g->battleManager->Coins().ToDouble());
    }
    // These coins enter the same hash, but the readable figure stays that of the battle alone.
    if (g && g->resources) coins.Add(g->resources->Coins());
    set(ReplayAspect::Coins, coins, runCoins);

    Hasher level;
    int64_t runLevel = 0;
    if (const game::LevelExpManager* exp = game::LevelExpManager::Instance) {
        const game::Level& current = exp->CurrentLevel();
        level.Add(uint64_t(current.CurrentLevel));
        level.Add(uint64_t(current.CurrentExp));
        level.Add(uint64_t(current.NextLevelExp));
        runLevel = current.CurrentLevel;
    }
    set(ReplayAspect::RunLevel, level, runLevel);
    return check;
}

} // namespace app
