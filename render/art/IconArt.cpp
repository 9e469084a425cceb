/*
 * Paints the interface's pictures from simple shapes, where later shapes cover earlier ones and y
 * runs downwards. Small pixel icons are drawn on an S by S square with Painter's flag off and end
 * in Finish, which outlines them. Larger pictures turn the flag on and build their own rims from
 * nested shapes. Several are white or grey so that an image colour can tint them. The functions
 * share constants but no changing state, so they may be called in any order.
 */
#include "render/art/IconArt.h"

#include "render/art/Painter.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace render {

namespace {

// The icons below use literal coordinates laid out around (16, 16), so they do not follow a change
// of ICON. Button, Panel, Banner and Rays hide this S with a local one.
constexpr int S = IconArt::ICON;
constexpr Rgba OUTLINE = Opaque(28, 22, 20);

// Works on its own copy of the picture. It must be the last step of an icon, since a shape drawn
// afterwards would lie over the outline.
Image Finish(Image img) {
    Painter(img, false).Outline(OUTLINE);
    return img;
}

Image Crossbow() {
    Image img(S, S);
    Painter p(img, false);
    p.Line({6, 10}, {16, 5}, 3, Opaque(150, 96, 50)); // bow limbs
    p.Line({16, 5}, {26, 10}, 3, Opaque(150, 96, 50));
    p.Line({7, 11}, {25, 11}, 1, Opaque(230, 230, 220));    // string
    p.Line({16, 6}, {16, 27}, 4, Opaque(120, 76, 40));      // stock
    p.Line({16, 3}, {16, 20}, 1.5f, Opaque(200, 200, 210)); // bolt
    p.Polygon({{13, 5}, {16, 1}, {19, 5}}, Opaque(210, 210, 220));
    return Finish(img);
}

Image Flamer() {
    Image img(S, S);
    Painter p(img, false);
    p.Rect(4, 14, 14, 10, Opaque(200, 50, 40));  // tank
    p.Rect(16, 16, 8, 5, Opaque(120, 120, 130)); // nozzle
    p.Disc({27, 18}, 4, Opaque(255, 150, 20));   // flame
    p.Disc({27, 18}, 2, Opaque(255, 240, 120));
    p.Rect(7, 24, 4, 4, Opaque(90, 90, 100));
    return Finish(img);
}

Image Plasma() {
    Image img(S, S);
    Painter p(img, false);
    p.Rect(5, 14, 16, 8, Opaque(80, 90, 120));
    p.Rect(19, 15, 6, 6, Opaque(120, 130, 170));
    p.Disc({13, 12}, 6, Opaque(80, 200, 255));
    p.Disc({13, 12}, 3, Opaque(210, 250, 255));
    p.Rect(7, 22, 4, 5, Opaque(60, 66, 90));
    return Finish(img);
}

Image Minigun() {
    Image img(S, S);
    Painter p(img, false);
    // The barrels start at y 9, 13 and 17 and are 2.5 high, leaving gaps of 1.5. The housing and
    // the muzzle plate are drawn after them to cover their ends.
    for (int i = 0; i < 3; ++i)
        p.Rect(12, 9 + i * 4, 17, 2.5f, Opaque(150, 154, 162));
    p.Rect(4, 8, 10, 14, Opaque(90, 96, 104));
    p.Rect(26, 8, 3, 14, Opaque(70, 74, 80));
    p.Rect(6, 22, 4, 5, Opaque(70, 60, 50));
    return Finish(img);
}

Image Missile() {
    Image img(S, S);
    Painter p(img, false);
    p.Line({8, 24}, {22, 10}, 7, Opaque(230, 230, 236));
    p.Polygon({{20, 6}, {27, 5}, {26, 12}}, Opaque(220, 40, 40));
    p.Polygon({{4, 22}, {9, 19}, {13, 23}, {10, 28}}, Opaque(200, 40, 40));
    p.Disc({6, 26}, 2.5f, Opaque(255, 170, 40));
    return Finish(img);
}

Image Drone() {
    Image img(S, S);
    Painter p(img, false);
    p.Line({8, 8}, {24, 24}, 2, Opaque(90, 90, 100));
    p.Line({24, 8}, {8, 24}, 2, Opaque(90, 90, 100));
    // The rotors are drawn after the arms and hide their ends; the body then hides the crossing.
    for (glm::vec2 c : {glm::vec2{7, 7}, glm::vec2{25, 7}, glm::vec2{7, 25}, glm::vec2{25, 25}})
        p.Disc(c, 4, Opaque(170, 176, 190));
    p.Disc({16, 16}, 5, Opaque(60, 150, 230));
    p.Disc({16, 16}, 2, Opaque(220, 40, 40));
    return Finish(img);
}

Image Saw() {
    Image img(S, S);
    Painter p(img, false);
    std::vector<glm::vec2> teeth;
    // The 24 corners lie 15 degrees apart and alternate between radius 14 and 11, which makes 12
    // teeth. Corner 0 is at (30, 16), corner 1 near (26.6, 18.8).
    for (int i = 0; i < 24; ++i) {
        const float a = static_cast<float>(i) * 6.2831853f / 24.0f;
        const float r = (i % 2 == 0) ? 14.0f : 11.0f;
        teeth.push_back(glm::vec2(16, 16) + glm::vec2(std::cos(a), std::sin(a)) * r);
    }
    p.Polygon(teeth, Opaque(190, 196, 204));
    p.Disc({16, 16}, 8, Opaque(150, 156, 166));
    p.Disc({16, 16}, 3, Opaque(70, 70, 80));
    return Finish(img);
}

// The placeholder that Weapon returns for a name it does not know.
Image Unknown() {
    Image img(S, S);
    Painter p(img, false);
    p.Rect(4, 4, 24, 24, Opaque(120, 120, 130));
    p.Ring({16, 12}, 6, 3, Opaque(250, 250, 250));
    p.Rect(15, 16, 3, 5, Opaque(250, 250, 250));
    p.Rect(15, 23, 3, 3, Opaque(250, 250, 250));
    return Finish(img);
}

// Drill takes its colour from here by level modulo the table's length, so adding a metal also
// moves the level at which the colours start again.
constexpr Rgba DRILL_METALS[] = {
    Opaque(150, 150, 150), Opaque(190, 120, 70), Opaque(210, 214, 220),
    Opaque(240, 200, 60),  Opaque(80, 210, 120), Opaque(90, 230, 230),
    Opaque(110, 80, 170),  Opaque(230, 80, 70),  Opaque(250, 250, 250),
};

} // namespace

Image IconArt::Coin() {
    Image img(S, S);
    Painter p(img, false);
    // The dark disc reaches y 29 and the bright one 27, while both start at y 3, so the coin's
    // edge shows thickest at the bottom.
    p.Disc({16, 16}, 13, Opaque(214, 150, 20));
    p.Disc({16, 15}, 12, Opaque(252, 214, 60));
    p.Ring({16, 15}, 9, 7.5f, Opaque(214, 150, 20));
    p.Rect(14.5f, 10, 3, 10, Opaque(214, 150, 20));
    p.Disc({11, 10}, 2, Opaque(255, 250, 200));
    return Finish(img);
}

Image IconArt::Gem() {
    Image img(S, S);
    Painter p(img, false);
    // The full diamond comes first; the light and dark facets cover parts of it, and the lower
    // right keeps the base colour.
    p.Polygon({{16, 3}, {28, 14}, {16, 29}, {4, 14}}, Opaque(40, 200, 70));
    p.Polygon({{16, 3}, {28, 14}, {16, 14}}, Opaque(110, 240, 130));
    p.Polygon({{4, 14}, {16, 14}, {16, 29}}, Opaque(20, 140, 50));
    p.Disc({12, 10}, 1.5f, Opaque(230, 255, 230));
    return Finish(img);
}

// Names are compared exactly, case included. A new weapon needs a line here as well as an entry in
// WEAPONS.
Image IconArt::Weapon(std::string_view weapon) {
    if (weapon == "crossbow") return Crossbow();
    if (weapon == "flamer") return Flamer();
    if (weapon == "plasma") return Plasma();
    if (weapon == "minigun") return Minigun();
    if (weapon == "missile") return Missile();
    if (weapon == "drone") return Drone();
    if (weapon == "saw") return Saw();
    return Unknown();
}

// Out-of-range levels are clamped, so the table index cannot be negative. With nine metals and
// DRILL_LEVELS above 10, level 10 gives metal 1, one lap and a width of 17.
Image IconArt::Drill(int level) {
    level = std::clamp(level, 0, DRILL_LEVELS - 1);
    constexpr int metalCount = static_cast<int>(std::size(DRILL_METALS));
    const Rgba metal = DRILL_METALS[level % metalCount];
    // Past the last metal the bit keeps the colour cycle but gains a darker band per lap.
    const int laps = level / metalCount;
    Image img(S, S);
    Painter p(img, false);
    // The bit grows by one pixel a level, from 9 at level 0 to 17 at level 8, and then stays so,
    // which keeps it inside the icon.
    const float width = 9.0f + static_cast<float>(std::min(level, 8));
    p.Rect(16 - width * 0.5f - 2, 24, width + 4, 5, Opaque(90, 90, 100)); // collar
    p.Polygon({{16 - width * 0.5f, 24}, {16 + width * 0.5f, 24}, {16, 2}}, metal);
    for (int band = 0; band < 3; ++band) {
        // A spiral groove, kept inside the cone (whose half width shrinks towards the tip).
        const float y = 21.0f - static_cast<float>(band) * 6.0f;
        // The cone narrows to nothing from y 24 to y 2, a height of 22. At width 9 the first
        // groove has y 21 and half = 4.5 * 19 / 22, about 3.9. Its right end uses the smaller
        // factor 0.5 because it sits three pixels higher, where the cone is narrower.
        const float half = width * 0.5f * (y - 2.0f) / 22.0f;
        p.Line({16 - half * 0.7f, y}, {16 + half * 0.5f, y - 3}, 1.5f, Shade(metal, 0.7f));
    }
    // Lines go upwards in steps of two from y 27. The collar spans y 24 to 29, so the first two
    // laps fall on it.
    for (int lap = 0; lap < laps; ++lap)
        p.Rect(16 - width * 0.5f - 2, 27 - lap * 2, width + 4, 1, Opaque(40, 40, 48));
    return Finish(img);
}

Image IconArt::Lock() {
    Image img(S, S);
    Painter p(img, false);
    // The shackle is a whole ring; the body, drawn next from y 13 down, hides its lower part.
    p.Ring({16, 12}, 8, 5, Opaque(170, 174, 184)); // shackle
    p.Rect(6, 13, 20, 15, Opaque(220, 170, 40));   // body
    p.Rect(6, 13, 20, 3, Opaque(245, 205, 90));
    p.Disc({16, 19}, 2.5f, Opaque(70, 50, 20)); // keyhole
    p.Rect(15, 20, 2, 5, Opaque(70, 50, 20));
    return Finish(img);
}

Image IconArt::Trash() {
    Image img(S, S);
    Painter p(img, false);
    p.Rect(12, 3, 8, 3, Opaque(150, 156, 166)); // handle
    p.Rect(5, 6, 22, 4, Opaque(180, 186, 196)); // lid
    p.Polygon({{7, 11}, {25, 11}, {23, 29}, {9, 29}}, Opaque(130, 136, 148));
    for (float x : {12.0f, 16.0f, 20.0f})
        p.Line({x, 14}, {x, 26}, 1.5f, Opaque(90, 94, 104)); // ribs
    return Finish(img);
}

namespace {

// Top is the y of the body's upper edge. The wheels end at top + 15, so the callers' 14 and 16 put
// them at 29 and 31 and leave the space above for a plus or an arrow.
void SmallWagon(Painter& p, float top) {
    p.Rect(4, top, 20, 10, Opaque(176, 96, 52));
    p.Rect(4, top, 20, 2, Opaque(210, 130, 80));
    p.Disc({9, top + 12}, 3, Opaque(50, 50, 56));
    p.Disc({19, top + 12}, 3, Opaque(50, 50, 56));
}

} // namespace

Image IconArt::ShopWagon() {
    Image img(S, S);
    Painter p(img, false);
    SmallWagon(p, 14);
    p.Rect(23, 3, 4, 12, Opaque(90, 220, 90)); // plus
    p.Rect(19, 7, 12, 4, Opaque(90, 220, 90));
    return Finish(img);
}

Image IconArt::ShopTier() {
    Image img(S, S);
    Painter p(img, false);
    SmallWagon(p, 16);
    p.Polygon({{22, 2}, {30, 10}, {25, 10}, {25, 15}, {19, 15}, {19, 10}, {14, 10}}, Opaque(250, 200, 40));
    return Finish(img);
}

// Three nested plates with insets of 0, 4 and 10 make a dark rim, a coloured border and a pale
// field mixed three quarters of the way to white. A larger RARITY_COUNT needs more colours here:
// entries left out of the list still compile and take the default Rgba.
Image IconArt::RarityFrame(int rarity) {
    constexpr Rgba BORDERS[RARITY_COUNT] = {Opaque(150, 156, 166), Opaque(60, 140, 240), Opaque(170, 80, 230),
                                            Opaque(250, 170, 30), Opaque(240, 70, 60)};
    const Rgba border = BORDERS[std::clamp(rarity, 0, RARITY_COUNT - 1)];
    Image img(128, 176);
    Painter p(img, true);
    p.RoundedRect(0, 0, 128, 176, 16, Shade(border, 0.7f));
    p.RoundedRect(4, 4, 120, 168, 13, border);
    p.RoundedRect(10, 10, 108, 156, 9, Mix(border, Opaque(255, 255, 255), 0.75f));
    return img;
}

Image IconArt::StarLook(int look) {
    constexpr Rgba LOOKS[STAR_LOOKS] = {Opaque(70, 70, 80),  Opaque(250, 210, 40), Opaque(250, 130, 30),
                                        Opaque(230, 50, 50), Opaque(180, 80, 240), Opaque(60, 220, 240)};
    const Rgba c = LOOKS[std::clamp(look, 0, STAR_LOOKS - 1)];
    Image img(64, 64);
    Painter p(img, true);
    // The darker star is larger in both radii, so it shows as a rim round the brighter one.
    p.Star({32, 34}, 30, 13, Shade(c, 0.55f));
    p.Star({32, 34}, 25, 10.5f, c);
    return img;
}

Image IconArt::Button() {
    // A green game button: a soft shadow under a dark outline, a darker lip below the face,
    // the face lighter in its upper half and a thin shine along its top. Dark labels read on
    // it, and an image colour still tints it (multiplied).
    constexpr int S = 96;
    // Corner radii shrink along with the insets, 26 at the edge and 23 three pixels in, so the
    // rims keep an even width round the corners. ArtLibrary adds this picture with BUTTON_SLICE,
    // so weigh that constant when changing the radius.
    constexpr float R = 26.0f;
    Image img(S, S);
    Painter p(img, true);
    p.RoundedRect(2, 8, S - 4, S - 8, R, Rgba{0, 0, 0, 70});           // shadow
    p.RoundedRect(0, 0, S, S - 4, R, Opaque(22, 74, 34));             // outline
    p.RoundedRect(3, 3, S - 6, S - 10, R - 3, Opaque(38, 128, 54));   // lip
    // Eight pixels shorter than the lip, which ends at y 89 while the face ends at 81; the strip
    // between them is what shows of the lip.
    p.RoundedRect(3, 3, S - 6, S - 18, R - 3, Opaque(70, 184, 86));   // face
    p.RoundedRect(6, 5, S - 12, (S - 18) / 2, R - 6, Opaque(96, 206, 110)); // upper half
    p.RoundedRect(16, 7, S - 32, 4, 2, Rgba{255, 255, 255, 120});      // shine
    return img;
}

Image IconArt::Panel() {
    // A dark slate panel for white text: a soft drop shadow, a near-black border, a light
    // bevel along the top and left and a darker one along the bottom, round a flat face.
    constexpr int S = 96;
    constexpr float R = 24.0f;
    Image img(S, S);
    Painter p(img, true);
    p.RoundedRect(2, 10, S - 4, S - 10, R, Rgba{0, 0, 0, 60}); // shadow, two soft layers
    p.RoundedRect(1, 7, S - 2, S - 8, R, Rgba{0, 0, 0, 70});
    p.RoundedRect(0, 0, S, S - 6, R, Opaque(14, 16, 24));                 // border
    // The offsets make the bevels: the light plate stays visible for about 3 pixels at the top and
    // 2 at the left, the dark one for 3 at the bottom and right. Moving one plate changes the
    // width of its neighbours' edges.
    p.RoundedRect(4, 4, S - 8, S - 14, R - 4, Opaque(118, 134, 172));     // light bevel
    p.RoundedRect(6, 8, S - 10, S - 18, R - 5, Opaque(22, 25, 36));       // dark bevel
    p.RoundedRect(7, 7, S - 14, S - 20, R - 6, Opaque(40, 46, 64));       // face
    return img;
}

Image IconArt::Banner() {
    // The title's plate: riveted dark iron with a rust-orange rim, on a drop shadow.
    constexpr int S = 96;
    constexpr float R = 18.0f;
    Image img(S, S);
    Painter p(img, true);
    p.RoundedRect(2, 10, S - 4, S - 10, R, Rgba{0, 0, 0, 80});
    p.RoundedRect(0, 0, S, S - 6, R, Opaque(24, 14, 8));
    p.RoundedRect(4, 4, S - 8, S - 14, R - 4, Opaque(214, 120, 40));
    p.RoundedRect(7, 9, S - 14, S - 20, R - 6, Opaque(120, 58, 22));
    p.RoundedRect(9, 9, S - 18, S - 22, R - 7, Opaque(48, 44, 54));
    // The lower rivets sit at y 70, not 78, because the iron face ends at y 83 to leave room for
    // the rim and the shadow below.
    for (glm::vec2 c : {glm::vec2(18, 18), glm::vec2(S - 18, 18), glm::vec2(18, S - 26), glm::vec2(S - 18, S - 26)}) {
        // A dark disc one pixel lower and a bright spot up and to the left make the rivet look
        // domed.
        p.Disc(c + glm::vec2(0, 1), 4.5f, Opaque(20, 18, 24));
        p.Disc(c, 4, Opaque(170, 170, 180));
        p.Disc(c - glm::vec2(1, 1), 1.5f, Opaque(235, 235, 240));
    }
    return img;
}

Image IconArt::Rays() {
    // Twelve white wedges from the centre, fading out towards the rim, over a soft glow:
    // tinted by the image's colour, they turn behind a reward.
    constexpr int S = 256;
    constexpr int WEDGES = 12;
    constexpr float HALF_WIDTH = 0.13f; // radians either side of a wedge's middle
    const glm::vec2 centre(S * 0.5f);
    Image img(S, S);
    Painter p(img, true);
    for (int i = 0; i < WEDGES; ++i) {
        const float a = static_cast<float>(i) * 6.2831853f / WEDGES;
        // A distance of 200 lies beyond the corners, which are about 181 from the centre, so the
        // wedges run off the picture and the fade below decides where they end.
        const auto at = [&](float angle) { return centre + 200.0f * glm::vec2(std::cos(angle), std::sin(angle)); };
        p.Polygon({centre, at(a - HALF_WIDTH), at(a + HALF_WIDTH)}, Opaque(255, 255, 255));
    }
    p.Disc(centre, 40, Opaque(255, 255, 255));
    for (int y = 0; y < S; ++y)
        for (int x = 0; x < S; ++x) {
            // Distance from the pixel's middle, 0 at the centre and 1 at the middle of a side. The
            // corners exceed 1, where fade and glow are both clamped to 0 and the picture is
            // clear.
            const float d = glm::length(glm::vec2(x + 0.5f, y + 0.5f) - centre) / (S * 0.5f);
            Rgba c = img.At(x, y);
            const float glow = std::clamp(0.45f - 0.45f * d, 0.0f, 1.0f);
            const float fade = std::clamp(1.0f - d, 0.0f, 1.0f);
            // Taking the larger value keeps the glow from brightening the wedges. At d = 0.5 a
            // wedge has alpha 0.5 and the space between wedges 0.225, stored as 128 and 57.
            const float alpha = std::max(static_cast<float>(c.a) / 255.0f * fade, glow);
            // The colour is set to white even where the pixel is clear, so blending neighbouring
            // pixels brings in no dark fringe.
            img.Set(x, y, Rgba{255, 255, 255, static_cast<uint8_t>(std::lround(alpha * 255.0f))});
        }
    return img;
}

Image IconArt::Pointer() {
    constexpr Rgba GLOVE = Opaque(250, 250, 246);
    constexpr Rgba CREASE = Opaque(196, 196, 204);
    Image img(S, S);
    Painter p(img, false);
    // Finger, palm and folded fingers overlap in one colour and merge into a single glove; the
    // creases drawn over them part the fingers again.
    p.RoundedRect(3, 1, 7, 18, 3, GLOVE); // the pointing finger
    p.RoundedRect(3, 13, 20, 14, 4, GLOVE);
    p.Disc({13, 14.5f}, 3.2f, GLOVE); // folded fingers
    p.Disc({17.5f, 15.5f}, 3, GLOVE);
    p.Disc({21, 17.5f}, 2.5f, GLOVE);
    p.Line({11, 17}, {11, 20}, 1, CREASE);
    p.Line({15.5f, 18}, {15.5f, 21}, 1, CREASE);
    // Drawn last to cover the lowest row of the palm, which ends at y 27.
    p.Rect(5, 26, 16, 5, Opaque(70, 120, 220)); // the cuff
    return Finish(img);
}

Image IconArt::Circle() {
    Image img(64, 64);
    Painter(img, true).Disc({32, 32}, 31.5f, Opaque(255, 255, 255));
    return img;
}

Image IconArt::Hole() {
    // Opaque white outside a disc that fills the square, clear inside it, with a soft edge.
    constexpr int SIZE = 128;
    Image img(SIZE, SIZE);
    const float radius = SIZE * 0.5f - 0.5f, centre = SIZE * 0.5f;
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x) {
            const float d =
                std::hypot(static_cast<float>(x) + 0.5f - centre, static_cast<float>(y) + 0.5f - centre);
            // The edge is a ramp one pixel wide: with radius 63.5, cover is 0 up to d = 63, 0.5 at
            // 63.5 and 1 from 64 on.
            const float cover = std::clamp(d - radius + 0.5f, 0.0f, 1.0f);
            // Adding 0.5 before the cast rounds to the nearest value instead of cutting down.
            img.Set(x, y, Rgba{255, 255, 255, static_cast<uint8_t>(cover * 255.0f + 0.5f)});
        }
    return img;
}

Image IconArt::Check() {
    Image img(64, 64);
    Painter p(img, true);
    p.Disc({32, 32}, 30, Opaque(255, 255, 255));
    p.Disc({32, 32}, 26, Opaque(60, 170, 70));
    // Both strokes share the point (28, 43), so the tick has no gap at its bend.
    p.Line({18, 33}, {28, 43}, 7, Opaque(255, 255, 255));
    p.Line({28, 43}, {47, 22}, 7, Opaque(255, 255, 255));
    return img;
}

Image IconArt::Gear() {
    Image img(64, 64);
    Painter p(img, true);
    const Rgba metal = Opaque(220, 224, 232);
    // Eight teeth 45 degrees apart. They start at radius 14, inside the hub of radius 21 drawn
    // next, so no seam shows, and stand out to 28.
    for (int i = 0; i < 8; ++i) {
        const float a = static_cast<float>(i) * 0.785398f;
        const glm::vec2 dir(std::cos(a), std::sin(a));
        p.Line(glm::vec2(32.0f) + dir * 14.0f, glm::vec2(32.0f) + dir * 28.0f, 9, metal);
    }
    p.Disc({32, 32}, 21, metal);
    // The middle is an opaque dark disc, not a hole, so whatever lies behind the icon does not
    // show through.
    p.Disc({32, 32}, 9, Opaque(70, 74, 84));
    return img;
}

Image IconArt::WheelPointer() {
    Image img(64, 64);
    Painter painter(img, true);
    // The triangle points down and stays 4 pixels clear of the sides and bottom, which leaves room
    // for the outline. It calls Outline itself because Finish would use another colour and turn
    // the flag off.
    painter.Polygon({{4.0f, 6.0f}, {60.0f, 6.0f}, {32.0f, 60.0f}}, Opaque(255, 255, 255));
    painter.Outline(Opaque(40, 40, 48));
    return img;
}

} // namespace render

namespace render {

Image IconArt::MapSky() {
    // Light at the top, a soft band of far hills low down; grey, so an image colour gives each
    // world its own sky. Rounded like the map's pages.
    Image img(192, 120);
    Painter p(img, true);
    // One rectangle per row makes the gradient, from white at row 0 to nearly the grey at row 119.
    for (int y = 0; y < img.Height(); ++y)
        p.Rect(0, static_cast<float>(y), 192, 1,
               Mix(Opaque(255, 255, 255), Opaque(170, 170, 175), static_cast<float>(y) / 120.0f));
    p.Disc({150, 30}, 12, Opaque(255, 255, 240));
    // The outline starts at the bottom left, follows the crest to the right and closes at the
    // bottom right. Two waves of different length keep the crest from looking regular; it stays
    // between y 59 and 81.
    std::vector<glm::vec2> hills{{0, 120}, {0, 74}};
    for (int x = 0; x <= 192; x += 8)
        hills.push_back({static_cast<float>(x),
                         70.0f + 7.0f * std::sin(static_cast<float>(x) * 0.06f) + 4.0f * std::sin(static_cast<float>(x) * 0.17f)});
    hills.push_back({192, 120});
    p.Polygon(hills, Opaque(120, 120, 130));
    // The rounded shape is painted apart and just its alpha is copied, which cuts the corners of
    // everything drawn so far. This has to follow the last shape, or that shape would reach into
    // the corners.
    Image rounded(192, 120);
    Painter(rounded, true).RoundedRect(0, 0, 192, 120, 14, Opaque(255, 255, 255));
    for (int y = 0; y < img.Height(); ++y)
        for (int x = 0; x < img.Width(); ++x) {
            Rgba c = img.At(x, y);
            c.a = rounded.At(x, y).a;
            img.Set(x, y, c);
        }
    return img;
}

Image IconArt::Clouds() {
    // Blocky clouds on clear, a 16-texel tile like the world's textures, repeating across.
    constexpr Rgba CLOUD{255, 255, 255, 210};
    Image img(16, 16);
    Painter p(img, false);
    // The rectangles touch but do not overlap, so no spot receives the partly clear white twice.
    // There is no Finish here, as an outline would harden the clouds.
    p.Rect(1, 5, 6, 2, CLOUD);
    p.Rect(0, 7, 9, 2, CLOUD);
    p.Rect(10, 3, 4, 2, CLOUD);
    p.Rect(9, 5, 7, 2, CLOUD);
    return img;
}

Image IconArt::MapPreview(int world) {
    struct Look {
        Rgba skyTop, skyBottom, ground, block, ore;
    };
    // One row per world in the order of MAPS; the assertion below stops the build when the counts
    // differ, but it cannot notice a changed order.
    constexpr Look LOOKS[] = {
        {Opaque(90, 150, 230), Opaque(180, 214, 250), Opaque(120, 90, 60), Opaque(128, 128, 128),
         Opaque(40, 40, 40)},
        {Opaque(30, 30, 60), Opaque(80, 70, 110), Opaque(80, 78, 76), Opaque(110, 110, 116),
         Opaque(50, 90, 220)},
        {Opaque(20, 10, 30), Opaque(70, 30, 60), Opaque(50, 46, 56), Opaque(40, 30, 60),
         Opaque(90, 240, 230)},
        {Opaque(90, 24, 12), Opaque(200, 90, 40), Opaque(140, 76, 40), Opaque(70, 40, 34),
         Opaque(250, 140, 40)},
        {Opaque(12, 26, 56), Opaque(120, 170, 210), Opaque(210, 224, 236), Opaque(150, 170, 190),
         Opaque(70, 230, 240)},
    };
    static_assert(std::size(LOOKS) == MAPS.size());
    const Look& l = LOOKS[std::clamp(world, 0, static_cast<int>(MAPS.size()) - 1)];
    Image img(192, 120);
    Painter p(img, true);
    // Divided by 70 rather than the height, so the lower sky colour is reached around the hills'
    // crest, which runs between y 58 and 74.
    for (int y = 0; y < img.Height(); ++y)
        p.Rect(0, static_cast<float>(y), 192, 1, Mix(l.skyTop, l.skyBottom, static_cast<float>(y) / 70.0f));
    std::vector<glm::vec2> hills{{0, 120}, {0, 70}};
    // Adding the world to the angle shifts the wave, so each page gets a different skyline from
    // the same formula.
    for (int x = 0; x <= 192; x += 12)
        hills.push_back(
            {static_cast<float>(x), 66.0f + 8.0f * std::sin(static_cast<float>(x) * 0.07f + world)});
    hills.push_back({192, 120});
    p.Polygon(hills, l.ground);
    // Blocks start at x 8, 30 and so on to 162, each 20 wide with a gap of 2, so the last ends at
    // 182 of 192. The darker square shows as a one-pixel rim, and the even-numbered blocks carry
    // ore.
    for (int i = 0; i < 8; ++i) {
        const float x = 8.0f + static_cast<float>(i) * 22.0f;
        p.Rect(x, 84, 20, 20, Shade(l.block, 0.8f));
        p.Rect(x + 1, 85, 18, 18, l.block);
        if (i % 2 == 0) p.Rect(x + 6, 90, 5, 5, l.ore);
    }
    // The same size and corner radius as in MapSky; change both together so that their corners
    // still match.
    Image rounded(192, 120);
    Painter(rounded, true).RoundedRect(0, 0, 192, 120, 14, Opaque(255, 255, 255));
    for (int y = 0; y < img.Height(); ++y)
        for (int x = 0; x < img.Width(); ++x) {
            Rgba c = img.At(x, y);
            c.a = rounded.At(x, y).a;
            img.Set(x, y, c);
        }
    return img;
}

} // namespace render
