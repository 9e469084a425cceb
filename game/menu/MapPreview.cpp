/*
 * Fills one map page in two independent steps: Setup sets the picture and the state marks, while
 * ShowWorld colours the sky, textures the ground and hands each block image a texture from
 * BlockRow.
 */
#include "game/menu/MapPreview.h"

#include "content/WorldConfig.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"

#include <algorithm>

namespace game {

void MapPreview::Setup(const std::string& sprite, MapState state) {
    if (previewImage) previewImage->SetSprite(sprite);
    if (lockImage) lockImage->SetActive(state == MapState::Locked);
    if (completeImage) completeImage->SetActive(state == MapState::Passed);
}

void MapPreview::ShowWorld(const content::WorldConfig& world, glm::vec4 sky) {
    if (skyImage) skyImage->SetColor(sky);
    if (groundImage) groundImage->SetTexture(world.levelBlocksConfig.groundTexture);
    const std::vector<std::string> row = BlockRow(world.levelBlocksConfig.blockChances, blockImages.size());
    for (size_t i = 0; i < blockImages.size(); ++i)
        if (blockImages[i]) {
            // The row is either empty or as long as blockImages, so a world without usable chances
            // hides all its block images.
            blockImages[i]->Object().SetActive(i < row.size());
            if (i < row.size()) blockImages[i]->SetSprite("block_" + row[i]);
        }
}

std::vector<std::string> MapPreview::BlockRow(const std::vector<content::LevelBlock>& blocks, size_t count) {
    float total = 0.0f;
    // Negative chances count as zero here and in the shares below, so the shares add up to one.
    for (const content::LevelBlock& block : blocks)
        total += std::max(block.dropChance, 0.0f);
    std::vector<std::string> row;
    if (blocks.empty() || total <= 0.0f) return row;
    // Each slot goes to the kind owed most: every kind earns its share per slot and pays one
    // for each slot it takes, which spreads the kinds through the row.
    std::vector<float> owed(blocks.size(), 0.0f);
    for (size_t slot = 0; slot < count; ++slot) {
        size_t best = 0;
        for (size_t k = 0; k < blocks.size(); ++k) {
            owed[k] += std::max(blocks[k].dropChance, 0.0f) / total;
            // The strict comparison gives ties to the earlier kind. Chances 3 and 1 over four
            // slots yield first, first, second, first: the second slot is a tie at 0.5 each.
            if (owed[k] > owed[best]) best = k;
        }
        owed[best] -= 1.0f;
        row.push_back(blocks[best].texture);
    }
    return row;
}

} // namespace game
