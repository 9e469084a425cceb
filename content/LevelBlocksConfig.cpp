/*
 * Ties each block type to its designer-facing name through one table, which the lookups in both
 * directions and the list for messages walk in the same order.
 */
#include "content/LevelBlocksConfig.h"

#include <array>
#include <utility>

namespace content {

namespace {
// A new type needs a row here and a larger array size; without the row its name comes out as "?"
// and parsing does not know it.
constexpr std::array<std::pair<BlockType, const char*>, 9> BLOCK_TYPES{{
    {BlockType::None, "None"},
    {BlockType::Stone, "Stone"},
    {BlockType::Coal, "Coal"},
    {BlockType::Iron, "Iron"},
    {BlockType::Lapis, "Lapis"},
    {BlockType::Redstone, "Redstone"},
    {BlockType::Gold, "Gold"},
    {BlockType::Diamond, "Diamond"},
    {BlockType::Obsidian, "Obsidian"},
}};
} // namespace

const char* BlockTypeName(BlockType type) {
    for (const auto& [value, name] : BLOCK_TYPES)
        if (value == type) return name;
    return "?";
}

std::optional<BlockType> ParseBlockType(std::string_view name) {
    for (const auto& [value, text] : BLOCK_TYPES)
        if (name == text) return value;
    return std::nullopt;
}

std::string BlockTypeNames() {
    std::string names;
    for (const auto& [value, name] : BLOCK_TYPES)
        names += (names.empty() ? "" : ", ") + std::string(name);
    return names;
}

} // namespace content
