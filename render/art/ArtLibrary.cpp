/*
 * Runs the painters of TerrainArt and IconArt once and files the results under string names. World
 * textures go into a list as painted, while interface sprites go into one atlas that is built
 * after the last of them is added. Blocks appear in both: as a texture under their own name, and
 * enlarged as a block_ sprite. Numbered names come from the loop index, so the counts and name
 * tables of the two painters decide which keys exist.
 */
#include "render/art/ArtLibrary.h"

#include "render/art/IconArt.h"
#include "render/art/TerrainArt.h"

#include <fmt/format.h>
#include <stdexcept>

namespace render {

namespace {
// Pixel icons are enlarged before packing so the atlas's linear filter keeps them sharp.
constexpr int ICON_SCALE = 3;
constexpr int BLOCK_ICON_SCALE = 4;
} // namespace

// The textures keep the order in which they are pushed here. Names are not checked for duplicates
// in the list, so a new one must differ from those before it.
ArtLibrary ArtLibrary::Generate() {
    ArtLibrary art;
    auto& t = art._textures;
    for (std::string_view kind : TerrainArt::BLOCK_KINDS)
        t.push_back({std::string(kind), TerrainArt::Block(kind)});
    for (int i = 0; i < TerrainArt::CRACK_STAGES; ++i)
        t.push_back({fmt::format("crack_{}", i), TerrainArt::Crack(i)});
    for (int i = 0; i < TerrainArt::WORLD_COUNT; ++i)
        t.push_back(
            {fmt::format("ground_{}", TerrainArt::GROUNDS[static_cast<size_t>(i)]), TerrainArt::Ground(i)});
    for (int i = 0; i < TerrainArt::WAGON_TIER_COUNT; ++i)
        t.push_back({fmt::format("wagon_{}", i), TerrainArt::WagonBody(i)});
    // The indices k and v pick both the name and the skin, so the two tables must stay in the
    // order CreatureSkin expects.
    for (size_t k = 0; k < TerrainArt::CREATURES.size(); ++k)
        for (size_t v = 0; v < TerrainArt::CREATURE_VARIANTS.size(); ++v)
            t.push_back({fmt::format("{}_{}", TerrainArt::CREATURES[k], TerrainArt::CREATURE_VARIANTS[v]),
                         TerrainArt::CreatureSkin(static_cast<int>(k), static_cast<int>(v))});
    t.push_back({"chest", TerrainArt::Chest()});
    t.push_back({"start_line", TerrainArt::StartLine()});
    t.push_back({"clouds", IconArt::Clouds()});
    t.push_back({"white", Image(TerrainArt::TEXELS, TerrainArt::TEXELS, Opaque(255, 255, 255))});
    t.push_back({"missing", TerrainArt::Missing()});

    SpriteAtlas& a = art._atlas;
    a.Add("coin", IconArt::Coin().ScaledNearest(ICON_SCALE));
    a.Add("gem", IconArt::Gem().ScaledNearest(ICON_SCALE));
    // Weapon answers a name it does not know with a placeholder picture, so a name added to
    // WEAPONS alone still gets a sprite.
    for (std::string_view w : IconArt::WEAPONS)
        a.Add(fmt::format("weapon_{}", w), IconArt::Weapon(w).ScaledNearest(ICON_SCALE));
    for (int i = 0; i < IconArt::DRILL_LEVELS; ++i)
        a.Add(fmt::format("drill_{}", i), IconArt::Drill(i).ScaledNearest(ICON_SCALE));
    a.Add("lock", IconArt::Lock().ScaledNearest(ICON_SCALE));
    a.Add("trash", IconArt::Trash().ScaledNearest(ICON_SCALE));
    a.Add("shop_wagon", IconArt::ShopWagon().ScaledNearest(ICON_SCALE));
    a.Add("shop_tier", IconArt::ShopTier().ScaledNearest(ICON_SCALE));
    // Frames and stars are painted at their full size and so are not enlarged. The 20 stands where
    // the button and panel pass their slice constants, and exceeds the frame's corner radius of
    // 16.
    for (int i = 0; i < IconArt::RARITY_COUNT; ++i)
        a.Add(fmt::format("frame_{}", i), IconArt::RarityFrame(i), 20);
    for (int i = 0; i < IconArt::STAR_LOOKS; ++i)
        a.Add(fmt::format("star_{}", i), IconArt::StarLook(i));
    for (std::string_view kind : TerrainArt::BLOCK_KINDS)
        a.Add(fmt::format("block_{}", kind), TerrainArt::Block(kind).ScaledNearest(BLOCK_ICON_SCALE));
    for (size_t i = 0; i < IconArt::MAPS.size(); ++i)
        a.Add(fmt::format("map_{}", IconArt::MAPS[i]), IconArt::MapPreview(static_cast<int>(i)));
    a.Add("map_sky", IconArt::MapSky());
    a.Add("missing", TerrainArt::Missing().ScaledNearest(BLOCK_ICON_SCALE));
    a.Add("button", IconArt::Button(), IconArt::BUTTON_SLICE);
    a.Add("panel", IconArt::Panel(), IconArt::PANEL_SLICE);
    a.Add("banner", IconArt::Banner(), IconArt::PANEL_SLICE);
    a.Add("circle", IconArt::Circle());
    a.Add("hole", IconArt::Hole());
    a.Add("rays", IconArt::Rays());
    a.Add("pointer", IconArt::Pointer().ScaledNearest(ICON_SCALE));
    a.Add("check", IconArt::Check());
    a.Add("gear", IconArt::Gear());
    a.Add("wheel_pointer", IconArt::WheelPointer());
    a.Add("white", Image(4, 4, Opaque(255, 255, 255)));
    // Every sprite must be added before this point. Too many or too large pictures end the start
    // with an exception instead of an atlas with gaps.
    if (!a.Build()) throw std::logic_error("procedural sprites do not fit in one atlas");
    return art;
}

// Searches from the front and returns the first match, or null for an unknown name. The pointer
// leads into this library's own list, so it must not outlive the library.
const Image* ArtLibrary::FindTexture(const std::string& name) const {
    for (const NamedImage& n : _textures)
        if (n.name == name) return &n.image;
    return nullptr;
}

} // namespace render
