/*
 * Checks lookups by name in the AssetRegistry: known names give what was registered, and unknown
 * ones give the fallback texture or no sprite, with one warning per name however often it is asked
 * for.
 */
#include "engine/render/AssetRegistry.h"

#include "engine/core/Engine.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(AssetRegistry, UnknownNamesResolveToTheFallbackAndAreReportedOnce) {
    Engine engine;
    engine.GetLog().SetStderrEnabled(false);
    LogCapture log(engine.GetLog());
    AssetRegistry& assets = engine.Assets();
    assets.RegisterTexture("stone", {7, {64, 64}});
    assets.RegisterSprite("coin", {3, 7, {0, 0, 32, 32}, {}});
    assets.SetFallbackTexture({99, {8, 8}});

    EXPECT_EQ(assets.Texture("stone").id, 7u);
    EXPECT_EQ(assets.Sprite("coin").texture, 7u);
    EXPECT_EQ(assets.Sprite("coin").Size(), glm::vec2(32, 32));
    EXPECT_EQ(assets.Texture("").id, NO_TEXTURE); // "no texture" is not a missing one
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(assets.Texture("lava").id, 99u);
        EXPECT_EQ(assets.Sprite("lava").id, NO_SPRITE);
    }
    EXPECT_EQ(log.Count(LogLevel::Warning, "texture \"lava\""), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "sprite \"lava\""), 1);
    // Three lookups of each missing name leave two entries in all, so the empty name logged
    // nothing.
    EXPECT_EQ(log.Entries().size(), 2u);
}
