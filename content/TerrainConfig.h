#pragma once
// The designer values of the track: the terrain generator's settings, the obsidian block of
// walls and side columns, the block's crack overlays and the chests' reward.
#include "content/LevelBlocksConfig.h"

#include <string>
#include <vector>

namespace content {

struct TerrainConfig {
    static constexpr int DESTROY_STAGES = 5;

    int blocksPerRow = 5;      // columns per row, the two outer ones are side walls
    float blockSize = 1.0f;    // block edge and row spacing, world units
    float spawnBuffer = 10.0f; // how far ahead of the train rows exist, world units
    float startOffsetZ = 0.0f; // shift of the first row relative to the train
    int chestCount = 5;        // chests in a chest line
    int maxRowsOnScreen = 20;  // rows kept before the oldest blocks are recycled
    LevelBlock obsidianBlock{"Obsidian", 0.0f, "obsidian", BlockType::Obsidian, 0, 30.0f};
    std::vector<std::string> destroyTextures{"crack_0", "crack_1", "crack_2", "crack_3", "crack_4"};
    std::string destroyParticles = "block_burst";
    int chestCoinsReward = 10;
    int chestGemsReward = 0;
};

} // namespace content
