/*
 * Paints the N×N textures of blocks, cracks, ground, wagons, creatures and a few props without
 * image files. Most start from per-texel noise quantised to a small palette, then stamp details
 * over it, so later writes win and the order of steps matters. Seeds come from names, indices or
 * constants, which makes the same arguments give the same pixels. Crack, wagon and creature
 * arguments are clamped, the ground index wraps, and an unknown block kind falls back to plain
 * stone.
 */
#include "render/art/TerrainArt.h"

#include "render/art/Painter.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace render {

namespace {

constexpr int N = TerrainArt::TEXELS;

// kind is compared with the name passed to Block, so the two spellings must match; a mismatch
// silently gives bare stone.
struct OrePalette {
    std::string_view kind;
    Rgba light, dark;
};

// Each ore's speckles have a bright face and a shadowed edge, so they read as embedded gems.
constexpr OrePalette ORES[] = {
    {"coal", Opaque(62, 62, 64), Opaque(22, 22, 24)},
    {"iron", Opaque(226, 192, 160), Opaque(170, 126, 96)},
    {"lapis", Opaque(52, 96, 220), Opaque(22, 48, 150)},
    {"redstone", Opaque(250, 30, 24), Opaque(150, 6, 6)},
    {"gold", Opaque(252, 238, 80), Opaque(214, 160, 20)},
    {"diamond", Opaque(110, 250, 236), Opaque(26, 180, 170)},
};

// FNV-1a over the name, so renaming a kind also changes its pattern. The cast to uint8_t keeps
// bytes above 127 from being sign-extended on platforms where char is signed.
uint32_t SeedOf(std::string_view name) {
    uint32_t h = 2166136261u;
    for (char c : name)
        h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
    return h;
}

Image Stone(uint32_t seed) {
    Image img(N, N);
    const Rgba tones[] = {Opaque(104, 104, 104), Opaque(122, 122, 122), Opaque(136, 136, 136),
                          Opaque(150, 150, 150)};
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            // Blotchy: average two hashes at different scales, then quantise to a few tones.
            const float coarse = ArtRandom::Hash(x / 3, y / 2, seed);
            const float fine = ArtRandom::Hash(x, y, seed + 1);
            // The weights sum to 1, so times 4 gives an index of 0 to 3: coarse 0.5 and fine 0.9
            // make 0.66, then 2.64, which picks tone 2 (grey 136).
            const int tone = std::clamp(static_cast<int>((coarse * 0.6f + fine * 0.4f) * 4.0f), 0, 3);
            img.Set(x, y, tones[tone]);
        }
    return img;
}

void Ore(Image& img, const OrePalette& ore, uint32_t seed) {
    // The clusters share one generator, so an added or reordered draw shifts the ones after it and
    // changes the look of this ore.
    ArtRandom random(seed);
    // Five clusters on a jittered grid so they never all clump in one corner.
    const int cells[5][2] = {{2, 2}, {10, 3}, {6, 7}, {2, 11}, {11, 11}};
    for (const auto& cell : cells) {
        const int cx = cell[0] + random.Below(3), cy = cell[1] + random.Below(3);
        // At least 2, because Below(size - 1) further down needs an argument above zero.
        const int size = 2 + random.Below(3);
        for (int i = 0; i < size + 2; ++i) {
            const int x = cx + random.Below(size), y = cy + random.Below(size - 1);
            img.Set(x, y, ore.light);
            // The shadow sits one texel right and down. It can reach x = 17 (11 + 2 + 3 + 1), and
            // Set drops what falls outside the image.
            img.Set(x + 1, y + 1, ore.dark);
        }
    }
}

Image Obsidian(uint32_t seed) {
    Image img(N, N);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            const float h = ArtRandom::Hash(x, y, seed);
            // The tests run from low to high and the last match wins: h = 0.9 passes both and ends
            // in the brightest tone, for roughly 14% of texels.
            Rgba c = Opaque(22, 16, 34);
            if (h > 0.55f) c = Opaque(34, 24, 52);
            if (h > 0.86f) c = Opaque(60, 40, 92);
            img.Set(x, y, c);
        }
    // Glassy violet streaks.
    ArtRandom random(seed + 7);
    for (int s = 0; s < 4; ++s) {
        int x = random.Below(N), y = random.Below(N);
        for (int i = 0; i < 4; ++i) {
            img.Set(x, y, Opaque(94, 66, 140));
            // Wrapping at N lets a streak that leaves one edge continue at the opposite one, so it
            // runs on across neighbouring tiles.
            x = (x + 1) % N;
            if (random.Below(2) == 0) y = (y + 1) % N;
        }
    }
    return img;
}

// Ground picks among these by noise: a is the default, b the high values, c the low ones, and
// speck replaces b at the very top.
struct GroundPalette {
    Rgba a, b, c, speck;
};

// In the order of TerrainArt::GROUNDS.
constexpr GroundPalette GROUND_PALETTES[TerrainArt::WORLD_COUNT] = {
    {Opaque(134, 96, 64), Opaque(150, 110, 74), Opaque(112, 80, 54),
     Opaque(96, 150, 60)}, // dirt, tufts of grass
    {Opaque(132, 128, 126), Opaque(150, 146, 142), Opaque(110, 106, 104), Opaque(176, 170, 160)}, // gravel
    {Opaque(58, 56, 64), Opaque(72, 70, 78), Opaque(44, 42, 50), Opaque(200, 90, 40)}, // basalt, embers
    {Opaque(218, 200, 140), Opaque(230, 214, 158), Opaque(200, 180, 120), Opaque(170, 150, 96)},  // sand
    {Opaque(226, 234, 244), Opaque(240, 246, 252), Opaque(204, 216, 232), Opaque(170, 190, 214)}, // snow
};

struct SkinPalette {
    Rgba base, dark, light;
};

// Indexed by the variant of CreatureSkin, which clamps to 0..2; a new row needs that clamp widened
// as well.
constexpr SkinPalette SKINS[3] = {
    {Opaque(92, 150, 70), Opaque(60, 104, 48), Opaque(130, 184, 96)},   // green
    {Opaque(130, 136, 130), Opaque(90, 94, 92), Opaque(170, 176, 170)}, // grey
    {Opaque(170, 70, 60), Opaque(116, 40, 36), Opaque(210, 110, 90)},   // red
};

struct WagonPalette {
    Rgba body, frame, rivet;
};

// Indexed by tier. If WAGON_TIER_COUNT grows without a new row here, the extra entries are
// zero-filled, which means fully transparent colours, so change both together.
constexpr WagonPalette WAGONS[TerrainArt::WAGON_TIER_COUNT] = {
    {Opaque(150, 104, 60), Opaque(96, 64, 36), Opaque(60, 60, 60)},        // timber
    {Opaque(184, 110, 70), Opaque(120, 66, 40), Opaque(230, 170, 120)},    // copper
    {Opaque(180, 184, 190), Opaque(110, 114, 122), Opaque(230, 232, 236)}, // iron
    {Opaque(236, 196, 60), Opaque(170, 126, 20), Opaque(255, 240, 160)},   // gold
    {Opaque(60, 190, 100), Opaque(24, 120, 60), Opaque(170, 250, 190)},    // emerald
    {Opaque(90, 220, 220), Opaque(30, 140, 150), Opaque(220, 255, 255)},   // diamond
    {Opaque(70, 50, 110), Opaque(34, 24, 56), Opaque(160, 120, 220)},      // obsidian
    {Opaque(70, 64, 66), Opaque(36, 30, 32), Opaque(230, 80, 60)},         // dark steel
};

} // namespace

Image TerrainArt::Block(std::string_view kind) {
    const uint32_t seed = SeedOf(kind);
    if (kind == "obsidian") return Obsidian(seed);
    // The stone seed is fixed, so the ores share one background and differ just in their speckles,
    // which are seeded by kind.
    Image img = Stone(SeedOf("stone"));
    for (const OrePalette& ore : ORES)
        if (ore.kind == kind) Ore(img, ore, seed);
    return img;
}

Image TerrainArt::Crack(int stage) {
    stage = std::clamp(stage, 0, CRACK_STAGES - 1);
    // One fixed set of crack paths from near the centre; a stage shows a longer prefix of
    // every path, so damage only ever adds cracks.
    ArtRandom random(4242);
    std::vector<std::vector<std::pair<int, int>>> paths;
    const int dirs[6][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {0, -1}};
    for (int p = 0; p < 6; ++p) {
        std::vector<std::pair<int, int>> path;
        // Starts at 6, 7 or 8 on both axes. All the paths are generated whatever the stage, which
        // keeps the random sequence, and so the shapes, the same between stages.
        int x = 7 + random.Below(3) - 1, y = 7 + random.Below(3) - 1;
        const int* dir = dirs[p];
        for (int i = 0; i < 10; ++i) {
            path.emplace_back(x, y);
            const int turn = random.Below(4);
            // A turn adds the other component of the direction: for {-1, 1}, turn 0 steps by (0,
            // 1), turn 1 by (-1, 0), and 2 or 3 go straight on by (-1, 1).
            x += dir[0] + (turn == 0 ? dir[1] : 0);
            y += dir[1] + (turn == 1 ? dir[0] : 0);
        }
        paths.push_back(std::move(path));
    }
    Image img(N, N);
    // Stage 0 shows 2 points of a path and stage 3 shows 8. Paths hold 10, so from stage 4 the
    // size test in the loop ends them.
    const int length = 2 + stage * 2;
    for (const auto& path : paths)
        for (int i = 0; i < length && i < static_cast<int>(path.size()); ++i) {
            img.Set(path[static_cast<size_t>(i)].first, path[static_cast<size_t>(i)].second,
                    Rgba{16, 12, 10, 230});
        }
    return img;
}

Image TerrainArt::Ground(int world) {
    // The second modulo handles negative input, since % keeps the sign: with five worlds, -1 gives
    // -1, then 4, then 4.
    const int index = ((world % WORLD_COUNT) + WORLD_COUNT) % WORLD_COUNT;
    const GroundPalette& p = GROUND_PALETTES[index];
    const uint32_t seed = 900u + static_cast<uint32_t>(index);
    Image img(N, N);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            // The 4×4 patches in the second term push whole areas lighter or darker, while the
            // first varies single texels.
            const float h =
                ArtRandom::Hash(x, y, seed) * 0.7f + ArtRandom::Hash(x / 4, y / 4, seed + 3) * 0.3f;
            Rgba c = p.a;
            if (h > 0.6f) c = p.b;
            if (h < 0.3f) c = p.c;
            // Must come after the 0.6 test, which these values also pass; placed earlier, the
            // speck would be overwritten by b.
            if (h > 0.93f) c = p.speck;
            img.Set(x, y, c);
        }
    return img;
}

Image TerrainArt::WagonBody(int tier) {
    tier = std::clamp(tier, 0, WAGON_TIER_COUNT - 1);
    const WagonPalette& p = WAGONS[tier];
    Image img(N, N, p.body);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            // Horizontal planks with a seam every four rows and a little grain.
            Rgba c = Shade(p.body, 0.92f + 0.16f * ArtRandom::Hash(x, y, 77u + static_cast<uint32_t>(tier)));
            // Seams fall on rows 4, 9, 14 and so on, replacing the grain, which otherwise varies
            // brightness between 0.92 and 1.08 of the body colour.
            if (y % 5 == 4) c = Shade(p.body, 0.75f);
            img.Set(x, y, c);
        }
    // Drawn over the planks so that grain and seams don't break the frame; the rivets below sit
    // two texels in from each edge.
    for (int i = 0; i < N; ++i) {
        img.Set(i, 0, p.frame);
        img.Set(i, N - 1, p.frame);
        img.Set(0, i, p.frame);
        img.Set(N - 1, i, p.frame);
    }
    const int rivets[4][2] = {{2, 2}, {N - 3, 2}, {2, N - 3}, {N - 3, N - 3}};
    for (const auto& r : rivets)
        img.Set(r[0], r[1], p.rivet);
    return img;
}

} // namespace render

namespace render {

Image TerrainArt::CreatureSkin(int kind, int variant) {
    kind = std::clamp(kind, 0, static_cast<int>(CREATURES.size()) - 1);
    const SkinPalette& p = SKINS[std::clamp(variant, 0, 2)];
    // Multiplying by 7 keeps the seeds of the three palette variants apart between kinds: kind 1
    // with variant 2 gives 300 + 9 = 309.
    const uint32_t seed = 300u + static_cast<uint32_t>(kind * 7 + variant);
    Image img(N, N);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            const float h =
                ArtRandom::Hash(x / 2, y / 2, seed) * 0.6f + ArtRandom::Hash(x, y, seed + 1) * 0.4f;
            img.Set(x, y, h < 0.3f ? p.dark : (h > 0.75f ? p.light : p.base));
        }
    // Torn clothes for the plain zombies, dark armour bands for the elites, plates for the
    // mini boss and bone ridges for the boss: each kind reads differently at a glance.
    const Rgba cloth = Opaque(60, 90, 150), armour = Opaque(50, 48, 56), bone = Opaque(226, 220, 200);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            switch (kind) {
            case 0:
                // About a fifth of the texels from row 9 down are skipped and let the skin show
                // through as tears; row 9 itself is darker, like a hem.
                if (y >= 9 && ArtRandom::Hash(x, y, seed + 2) > 0.2f)
                    img.Set(x, y, Shade(cloth, y == 9 ? 0.8f : 1.0f));
                break;
            case 1:
                if (y % 5 == 2) img.Set(x, y, armour);
                break;
            case 2:
                // Alternate 4×4 cells carry a plate, and leaving out the first row and column of a
                // cell makes it 3×3 with a skin-coloured gap.
                if ((x / 4 + y / 4) % 2 == 0 && x % 4 != 0 && y % 4 != 0) img.Set(x, y, Shade(armour, 1.3f));
                break;
            default:
                // Ridges run down columns 2, 7, 12 and so on, with a gap on each third row that
                // splits them into short pieces.
                if (x % 5 == 2 && y % 3 != 0) img.Set(x, y, bone);
                break;
            }
        }
    // Eyes near the top so the capsule has a face.
    img.Set(5, 3, Opaque(250, 230, 60));
    img.Set(10, 3, Opaque(250, 230, 60));
    return img;
}

Image TerrainArt::Chest() {
    // Builds on the first wagon tier, so a change to that palette or to the plank pattern changes
    // the chest too.
    Image img = WagonBody(0);
    const Rgba band = Opaque(70, 70, 78), gold = Opaque(250, 206, 60);
    for (int i = 0; i < N; ++i) {
        img.Set(i, 5, band);
        img.Set(i, 6, band);
        img.Set(3, i, band);
        img.Set(N - 4, i, band);
    }
    // The lock goes on after the bands, since it covers them on rows 5 and 6; the keyhole then
    // sits in its two middle columns.
    img.FillRect(6, 5, 4, 5, gold);
    img.Set(7, 8, Opaque(60, 40, 10));
    img.Set(8, 8, Opaque(60, 40, 10));
    return img;
}

// A checkerboard of 8-texel squares: x = 7, y = 8 gives 0 + 1, which is odd, so that texel is
// dark.
Image TerrainArt::StartLine() {
    Image img(N, N);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x)
            img.Set(x, y, ((x / 8 + y / 8) % 2 == 0) ? Opaque(236, 236, 236) : Opaque(28, 28, 32));
    return img;
}

// Magenta and black squares are a common sign of an absent texture and are hard to mistake for
// real art.
Image TerrainArt::Missing() {
    Image img(N, N);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x)
            img.Set(x, y, ((x / 4 + y / 4) % 2 == 0) ? Opaque(255, 0, 255) : Opaque(0, 0, 0));
    return img;
}

} // namespace render
