#pragma once
// A world's blocks: the definitions random rows draw from and the floor texture.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace content {

/// Names a definition for the designers; no behaviour depends on it.
enum class BlockType {
    None = 0,
    Stone = 1,
    Coal = 2,
    Iron = 3,
    Lapis = 4,
    Redstone = 5,
    Gold = 6,
    Diamond = 7,
    Obsidian = 999,
};

const char* BlockTypeName(BlockType type);
std::optional<BlockType> ParseBlockType(std::string_view name);
/// "None, Stone, ..., Obsidian", for messages.
std::string BlockTypeNames();

/// One block definition.
struct LevelBlock {
    std::string blockName;   // the name of blockType, filled by the loader
    float dropChance = 0.5f; // relative weight in the random draw of a row
    std::string texture;     // base texture by name
    BlockType blockType = BlockType::None;
    int coinsForDestroy = 1; // paid to the run when a block of this kind breaks
    float hp = 0.0f;         // before the world factor
};

struct LevelBlocksConfig {
    std::string groundTexture;
    std::vector<LevelBlock> blockChances; // never empty once loaded
};

} // namespace content
