#pragma once
// Pixel-art textures of the world: blocks, crack overlays, ground tiles and wagon bodies.
// Each is painted at 16×16 and meant to be drawn with nearest filtering, so the texels stay
// crisp however large the block is on screen.
#include "render/art/Image.h"

#include <array>
#include <string_view>

namespace render {

class TerrainArt {
  public:
    static constexpr int TEXELS = 16;
    static constexpr int CRACK_STAGES = 5;
    static constexpr int WORLD_COUNT = 5;
    /// Ground tiles by name, in palette order: ground_<name>.
    static constexpr std::array<std::string_view, WORLD_COUNT> GROUNDS = {"dirt", "gravel", "basalt", "sand",
                                                                          "snow"};
    /// Enemy kinds and the colour variants of their skins: <kind>_<variant>.
    static constexpr std::array<std::string_view, 4> CREATURES = {"zombie", "zombie_elite", "mini_boss",
                                                                  "boss"};
    static constexpr std::array<std::string_view, 3> CREATURE_VARIANTS = {"green", "grey", "red"};
    static constexpr int WAGON_TIER_COUNT = 8;
    /// The block kinds the terrain draws, in the order their textures are named.
    static constexpr std::array<std::string_view, 8> BLOCK_KINDS = {
        "stone", "coal", "iron", "lapis", "redstone", "gold", "diamond", "obsidian"};

    /// The block of that kind; an unknown kind gets plain stone.
    static Image Block(std::string_view kind);
    /// Crack overlay of a stage, 0 (first hairline) to CRACK_STAGES - 1 (about to break):
    /// transparent except the cracks, and each stage contains every crack of the one before.
    static Image Crack(int stage);
    /// The ground tile of a world (index wraps around the palettes).
    static Image Ground(int world);
    /// The wagon body of a tier (index is clamped to the last tier).
    static Image WagonBody(int tier);
    /// An enemy's skin: kind and variant index into CREATURES and CREATURE_VARIANTS (clamped).
    static Image CreatureSkin(int kind, int variant);
    /// A wooden chest side with iron bands and a gold lock.
    static Image Chest();
    /// Two by two black and white squares: the chequered start line, repeated along it.
    static Image StartLine();
    /// Magenta and black squares: what a texture name nobody painted shows.
    static Image Missing();
};

} // namespace render
