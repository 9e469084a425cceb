/*
 * Checks the generated art: that generation repeats exactly, that sprites and textures can be
 * found by name, and that the pictures show something and differ from their siblings. One library
 * is generated on first use and shared by the tests. Sprites are looked up in the atlas and world
 * textures in a separate list, so a name is tested against the store it belongs to.
 */
#include "render/art/ArtLibrary.h"
#include "render/art/IconArt.h"
#include "render/art/TerrainArt.h"

#include <gtest/gtest.h>
#include <string>

using namespace render;

namespace {

const ArtLibrary& Art() {
    static const ArtLibrary art = ArtLibrary::Generate();
    return art;
}

// Pixels of one sprite copied out of the atlas.
Image SpritePixels(const std::string& name) {
    const auto s = Art().Atlas().Find(name);
    // An unknown name gives an empty image, which the caller reports as a missing sprite.
    if (!s) return {};
    Image out(s->width, s->height);
    for (int y = 0; y < s->height; ++y)
        for (int x = 0; x < s->width; ++x)
            out.Set(x, y, Art().Atlas().Pixels().At(s->x + x, s->y + y));
    return out;
}

} // namespace

TEST(ArtLibrary, IsDeterministic) {
    // A second, fresh library is compared with the shared one pixel by pixel, so any randomness
    // that changes between runs of Generate shows up here.
    const ArtLibrary again = ArtLibrary::Generate();
    EXPECT_EQ(again.Atlas().Pixels().Pixels(), Art().Atlas().Pixels().Pixels());
    ASSERT_EQ(again.Textures().size(), Art().Textures().size());
    for (size_t i = 0; i < again.Textures().size(); ++i)
        EXPECT_EQ(again.Textures()[i].image.Pixels(), Art().Textures()[i].image.Pixels())
            << again.Textures()[i].name;
}

class ArtSprite : public testing::TestWithParam<std::string> {};

TEST_P(ArtSprite, IsPresentAndShowsAShape) {
    const Image img = SpritePixels(GetParam());
    ASSERT_FALSE(img.Empty()) << "missing from the atlas";
    int opaque = 0, clear = 0;
    for (Rgba p : img.Pixels()) {
        // Pixels with alpha from 1 to 200, such as soft edges, count as neither opaque nor clear.
        // A 64 by 64 sprite would need at least 410 opaque pixels to pass.
        opaque += p.a > 200 ? 1 : 0;
        clear += p.a == 0 ? 1 : 0;
    }
    EXPECT_GT(opaque, img.Width() * img.Height() / 10) << "almost nothing painted";
    // rfind with position 0 matches only at the start, making this a prefix test. These sprites
    // may cover their whole rectangle, so they are excused from having clear pixels.
    const bool fillsItsRect = GetParam() == "white" || GetParam().rfind("block_", 0) == 0;
    if (!fillsItsRect) {
        EXPECT_GT(clear, 0) << "a shape needs a transparent surround";
    }
}

// The sprite name doubles as the test name, so entries must be unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Sprites, ArtSprite,
                         testing::Values("coin", "gem", "weapon_crossbow", "weapon_flamer", "weapon_plasma",
                                         "weapon_minigun", "weapon_missile", "weapon_drone", "weapon_saw",
                                         "drill_0", "drill_14", "frame_0", "frame_4", "star_0", "star_5",
                                         "block_diamond", "map_quarry", "button", "panel", "circle", "white"),
                         [](const auto& info) { return info.param; });

TEST(ArtLibrary, IconsOfOneFamilyAreTellApart) {
    // Weapons are compared pair by pair. The numbered families below compare only neighbours, so
    // level 0 looking like level 2 would go unnoticed.
    for (size_t i = 0; i < IconArt::WEAPONS.size(); ++i)
        for (size_t j = i + 1; j < IconArt::WEAPONS.size(); ++j)
            EXPECT_NE(IconArt::Weapon(IconArt::WEAPONS[i]).Pixels(),
                      IconArt::Weapon(IconArt::WEAPONS[j]).Pixels());
    for (int i = 0; i + 1 < IconArt::DRILL_LEVELS; ++i)
        EXPECT_NE(IconArt::Drill(i).Pixels(), IconArt::Drill(i + 1).Pixels()) << "drill " << i;
    for (int i = 0; i + 1 < IconArt::RARITY_COUNT; ++i)
        EXPECT_NE(IconArt::RarityFrame(i).Pixels(), IconArt::RarityFrame(i + 1).Pixels()) << "rarity " << i;
    for (int i = 0; i + 1 < IconArt::STAR_LOOKS; ++i)
        EXPECT_NE(IconArt::StarLook(i).Pixels(), IconArt::StarLook(i + 1).Pixels()) << "star " << i;
}

TEST(ArtLibrary, WorldTexturesArePresentByName) {
    // The names the content files use.
    for (std::string_view kind : TerrainArt::BLOCK_KINDS)
        EXPECT_NE(Art().FindTexture(std::string(kind)), nullptr) << kind;
    for (const char* name :
         {"crack_0", "crack_4", "ground_dirt", "ground_gravel", "ground_basalt", "wagon_0", "wagon_4",
          "zombie_green", "zombie_elite_grey", "mini_boss_red", "boss_green", "chest", "white", "missing"})
        EXPECT_NE(Art().FindTexture(name), nullptr) << name;
    // These are looked up as atlas sprites, unlike the world textures above.
    for (const char* name : {"map_quarry", "map_deep_mines", "map_diamond_core", "drill_9"})
        EXPECT_TRUE(Art().Atlas().Find(name).has_value()) << name;
    // One past the last crack stage must give null, not the texture named "missing" as a
    // substitute.
    EXPECT_EQ(Art().FindTexture("crack_5"), nullptr);
}
