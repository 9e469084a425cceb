#pragma once

namespace game {

/// The side an object fights on; set in the scene, no rule reads it yet.
enum class SideType {
    Player = 0,
    Enemies = 1,
};

} // namespace game
