#pragma once
// The physics layers of "GameScene".
namespace game {

inline constexpr int BLOCK_LAYER = 0; // blocks and track markers keep the default layer

inline constexpr int TRAIN_LAYER = 8;       // the wagons' triggers, which their own rays pass through
inline constexpr int ENEMY_LAYER = 9;       // enemy bodies: what turrets and explosions look for
inline constexpr int PROJECTILE_LAYER = 10; // shots in flight
inline constexpr int SAW_LAYER = 11;        // the saws' triggers, which touch enemies only

} // namespace game
