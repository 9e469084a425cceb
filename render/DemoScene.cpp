/*
 * Fills a RenderList with two fixed pictures, a battle and the same battle under three upgrade
 * cards, with no state kept between calls. Places come from an element's index, from hashes of
 * that index and, for enemies and projectiles, from the time passed in. Build clears the list and
 * sets the camera first, because the health bars project world points through that camera, then
 * adds the world and at last the interface. Cards runs Build and appends its own sprites and texts
 * to the screen list, so the cards come after everything the battle put there. A sprite the assets
 * lack leaves its element out.
 */
#include "render/DemoScene.h"

#include "render/RenderAssets.h"
#include "render/art/Painter.h"
#include "render/art/TerrainArt.h"

#include <cmath>
#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>

namespace render {

namespace {

// GLM multiplies each step on the right, so a point is scaled first, then turned about Y, then
// moved. With scale 2, yaw 90 and position (5, 0, 0), the point (1, 0, 0) becomes (2, 0, 0), then
// (0, 0, -2), then (5, 0, -2).
glm::mat4 Trs(glm::vec3 position, glm::vec3 scale, float yawDegrees = 0.0f) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), position);
    m = glm::rotate(m, glm::radians(yawDegrees), glm::vec3(0, 1, 0));
    return glm::scale(m, scale);
}

} // namespace

FrameView DemoScene::BattleView(glm::vec2 screen) {
    FrameView v;
    // The world is left-handed; GL eye space looks along −Z, hence the flip after the view.
    v.view = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) *
             glm::lookAtLH(glm::vec3(0.0f, 10.0f, -5.0f), glm::vec3(0.0f, 0.0f, 9.0f), glm::vec3(0, 1, 0));
    // The floor of 1 on the height keeps a screen of zero height from dividing by zero. A 540 ×
    // 960 screen gives an aspect of 0.5625.
    v.projection = glm::perspective(glm::radians(60.0f), screen.x / std::max(screen.y, 1.0f), 0.3f, 200.0f);
    v.fogStart = 30.0f;
    v.fogEnd = 70.0f;
    return v;
}

// Layout numbers are for a screen 960 pixels high and scale with the height alone. At 960 the
// label spans (70, 890) to (260, 940); at 1920 every number doubles. Build hangs the panel and the
// coin on this rectangle too, so moving it moves all three.
UiRect DemoScene::CoinLabelRect(glm::vec2 screen) {
    const float s = screen.y / 960.0f;
    return {{70.0f * s, screen.y - 70.0f * s}, {260.0f * s, screen.y - 20.0f * s}};
}

void DemoScene::Build(RenderList& out, const RenderAssets& r, glm::vec2 screen, const DemoCounts& counts,
                      float time) {
    out.Clear();
    out.view = BattleView(screen);
    // A negative answer from TextureLayer becomes layer 0, so a name without a layer still gives a
    // valid index.
    const auto layer = [&](const std::string& name) { return std::max(0, r.TextureLayer(name)); };
    const int white = layer("white");

    MeshInstance ground;
    ground.shape = MeshShape::Plane;
    ground.baseLayer = layer("ground_dirt");
    ground.model = Trs({0.0f, 0.0f, 20.0f}, {3.0f, 1.0f, 6.0f});
    // The repeats 3 and 6 match the x and z scale of the model above; change them together or the
    // texture stretches.
    ground.uvTransform = glm::vec4(3.0f, 6.0f, 0.0f, 0.0f);
    out.meshes.push_back(ground);

    // Blocks: five lanes wide, rows from just ahead of the drill onwards.
    for (int i = 0; i < counts.blocks; ++i) {
        // Block 7 lands in lane 2 of row 1; the default 100 blocks make 20 rows.
        const int lane = i % 5, row = i / 5;
        MeshInstance b;
        b.shape = MeshShape::Cube;
        // A hash below 0.45 gives kind 0, the rest are spread over the other kinds. With six
        // kinds, a hash of 0.625 gives 1 + 62 % 5 = 3. BLOCK_KINDS must hold at least two entries,
        // or the remainder divides by zero.
        const float h = ArtRandom::Hash(lane, row, 17u);
        const size_t kind =
            h < 0.45f ? 0 : 1 + static_cast<size_t>(h * 100.0f) % (TerrainArt::BLOCK_KINDS.size() - 1);
        b.baseLayer = layer(std::string(TerrainArt::BLOCK_KINDS[kind]));
        // Only the row nearest the train wears cracks, with a texture name of its own for each
        // lane.
        if (row == 0) b.overlayLayer = layer(fmt::format("crack_{}", lane));
        // Subtracting 2 centres the five lanes on x = 0, from -2.1 to 2.1.
        b.model = Trs({static_cast<float>(lane - 2) * 1.05f, 0.5f, 4.0f + static_cast<float>(row) * 1.05f},
                      glm::vec3(1.0f));
        out.meshes.push_back(b);
    }

    // The train: wagons with a drill each.
    for (int w = 0; w < 3; ++w) {
        // Wagon centres lie at z = 1.6, -1.0 and -3.6. The projectiles below start from the same
        // three places through the same formula, so keep the two in step.
        const float z = 1.6f - static_cast<float>(w) * 2.6f;
        MeshInstance body;
        body.shape = MeshShape::Cube;
        body.baseLayer = layer(fmt::format("wagon_{}", w));
        body.model = Trs({0.0f, 0.75f, z}, {1.6f, 1.1f, 2.2f});
        out.meshes.push_back(body);
        MeshInstance drill;
        drill.shape = MeshShape::Cylinder;
        drill.baseLayer = white;
        drill.color = glm::vec4(0.75f, 0.75f, 0.8f, 1.0f);
        // The scale acts first, in the cylinder's own axes, so 0.35 shortens its length. The
        // quarter turn about X then lays that length along the track, and the translation comes
        // last. Scaling inside Trs instead would happen after the turn and squash the wrong axis.
        drill.model = glm::rotate(Trs({0.0f, 0.75f, z + 1.4f}, glm::vec3(1.0f)), glm::radians(90.0f),
                                  glm::vec3(1, 0, 0)) *
                      glm::scale(glm::mat4(1.0f), glm::vec3(0.7f, 0.35f, 0.7f));
        out.meshes.push_back(drill);
    }

    // Enemies on both flanks, shuffling towards the train.
    for (int i = 0; i < counts.enemies; ++i) {
        const float side = (i % 2 == 0) ? -1.0f : 1.0f;
        const float x = side * (3.5f + 6.0f * ArtRandom::Hash(i, 1, 5u));
        // All enemies share one shift that grows to 2 units and jumps back, every 2.5 seconds. At
        // time 3 it is 2.4 modulo 2, or 0.4.
        const float z = -4.0f + 40.0f * ArtRandom::Hash(i, 2, 5u) - std::fmod(time * 0.8f, 2.0f);
        MeshInstance e;
        e.shape = MeshShape::Capsule;
        e.baseLayer = white;
        const bool elite = i % 25 == 0;
        e.color = elite ? glm::vec4(0.55f, 0.25f, 0.6f, 1.0f) : glm::vec4(0.35f, 0.62f, 0.3f, 1.0f);
        e.model = Trs({x, 0.9f, z}, elite ? glm::vec3(0.8f, 1.2f, 0.8f) : glm::vec3(0.55f, 0.9f, 0.55f));
        out.meshes.push_back(e);
        // Of the default 300 enemies, the ten with an index divisible by 30 are candidates for a
        // bar.
        if (i % 30 == 0) { // a few health bars over enemies, facing the camera
            const glm::vec3 head(x, 2.3f, z);
            const glm::mat4 toClip = out.view.projection * out.view.view;
            const glm::vec4 c = toClip * glm::vec4(head, 1.0f);
            // Clip w is the depth in front of the camera. Heads behind it or almost level with it
            // are skipped, since the division by w would mirror them or throw them far off.
            if (c.w > 0.1f) {
                // Maps -1..1 to pixels with y up: (0.5, 0) after the division becomes (405, 480)
                // on a 540 × 960 screen.
                const glm::vec2 p = (glm::vec2(c) / c.w * 0.5f + 0.5f) * screen;
                const float w = 40.0f * screen.y / 960.0f, hgt = 6.0f * screen.y / 960.0f;
                // The bar is already in pixels, so the world list gets the screen transform here,
                // not the camera's.
                out.worldUi.SetTransform(UiDrawList::ScreenTransform(screen));
                const UiRect bar{{p.x - w * 0.5f, p.y}, {p.x + w * 0.5f, p.y + hgt}};
                if (auto s = r.Sprite("white")) {
                    out.worldUi.Sprite(bar, *s, glm::vec4(0.1f, 0.1f, 0.1f, 0.8f));
                    out.worldUi.FilledSprite(bar, *s, glm::vec4(0.9f, 0.15f, 0.1f, 1.0f),
                                             Fill{FillMethod::Horizontal, 0.6f, false});
                }
            }
        }
    }

    for (int i = 0; i < counts.projectiles; ++i) {
        const float side = (i % 2 == 0) ? -1.0f : 1.0f;
        // The fraction of the flight done, with the hash as a head start so the shots do not move
        // as one. A hash of 0.4 at time 1 gives 1.9, so 0.9 of the way; a flight takes two thirds
        // of a second and starts over.
        const float t = std::fmod(ArtRandom::Hash(i, 3, 9u) + time * 1.5f, 1.0f);
        const glm::vec3 from(0.0f, 1.8f, 1.6f - static_cast<float>(i % 3) * 2.6f);
        const glm::vec3 to(side * 6.0f, 0.9f, 2.0f + 30.0f * ArtRandom::Hash(i, 4, 9u));
        MeshInstance p;
        p.shape = MeshShape::Sphere;
        p.baseLayer = white;
        p.color = glm::vec4(1.0f, 0.85f, 0.2f, 1.0f);
        p.model = Trs(from + (to - from) * t, glm::vec3(0.18f));
        out.meshes.push_back(p);
    }

    for (int i = 0; i < counts.particles; ++i) {
        // Steps of about 137.5 degrees put neighbouring indices far apart on the circle, so any
        // count looks scattered. All particles share one z, and the 0.6 below flattens the burst.
        const float a = static_cast<float>(i) * 2.39996f;
        const float rad = 0.2f + 0.8f * ArtRandom::Hash(i, 7, 3u);
        out.particles.push_back({glm::vec3(std::cos(a) * rad, 1.0f + std::sin(a) * rad * 0.6f, 4.2f), 0.25f,
                                 glm::vec4(0.55f, 0.5f, 0.45f, 0.8f)});
    }

    // Screen interface: coin counter top left, level progress along the top.
    UiDrawList& ui = out.screenUi;
    ui.SetTransform(UiDrawList::ScreenTransform(screen));
    const float s = screen.y / 960.0f;
    const UiRect label = CoinLabelRect(screen);
    if (auto panel = r.Sprite("panel"))
        ui.Sprite({{12.0f * s, label.min.y - 6.0f * s}, {label.max.x + 10.0f * s, label.max.y + 6.0f * s}},
                  *panel, glm::vec4(0.1f, 0.1f, 0.14f, 0.7f));
    if (auto coin = r.Sprite("coin"))
        ui.Sprite({{20.0f * s, label.min.y}, {68.0f * s, label.max.y}}, *coin, glm::vec4(1.0f));
    // Turning text off drops the label only; panel and coin stay.
    if (counts.text) {
        TextStyle style;
        style.size = 38.0f * s;
        style.bold = true;
        style.alignment = engine::TextAnchor::MiddleLeft;
        ui.Text(r.GetFont(), "12 345", label, style);
    }
    if (auto bar = r.Sprite("button")) {
        // Starts at 300, clear of the coin panel's right edge at 270, and ends 20 short of the
        // screen's right edge. On 540 × 960 that is x from 300 to 520.
        const UiRect track{{300.0f * s, screen.y - 60.0f * s}, {screen.x - 20.0f * s, screen.y - 34.0f * s}};
        ui.Sprite(track, *bar, glm::vec4(0.15f, 0.15f, 0.2f, 0.8f));
        ui.FilledSprite(track, *bar, glm::vec4(0.3f, 0.85f, 0.3f, 1.0f),
                        Fill{FillMethod::Horizontal, 0.35f, false});
    }
}

void DemoScene::Cards(RenderList& out, const RenderAssets& r, glm::vec2 screen) {
    DemoCounts counts;
    counts.text = true;
    // Must come first, as Build clears the list. Time 0 freezes the battle.
    Build(out, r, screen, counts, 0.0f);
    UiDrawList& ui = out.screenUi;
    // Cards scale with the width, the battle's interface with the height; the two scales agree on
    // a 9:16 screen.
    const float s = screen.x / 540.0f;
    if (auto white = r.Sprite("white"))
        ui.Sprite({{0, 0}, screen}, *white, glm::vec4(0.02f, 0.02f, 0.05f, 0.75f));
    TextStyle title;
    title.size = 40.0f * s;
    title.bold = true;
    title.alignment = engine::TextAnchor::MiddleCenter;
    ui.Text(r.GetFont(), "LEVEL UP!", {{0, screen.y * 0.72f}, {screen.x, screen.y * 0.80f}}, title);
    struct Card {
        int rarity;
        const char* weapon;
        const char* name;
        const char* value;
        int stars;
        bool isNew;
    };
    // Rarity and weapon complete the sprite names looked up below. The star counts 1, 4 and 6
    // cover a part-filled first round, a second round begun and a second round finished.
    const Card cards[3] = {{0, "crossbow", "Crossbow", "Damage +10%", 1, false},
                           {2, "plasma", "Plasma", "Fire Rate +20%", 4, true},
                           {3, "missile", "Missiles", "<b>Attack Range</b> +25%", 6, false}};
    const float w = 160.0f * s, h = 220.0f * s, gap = 10.0f * s;
    // Centres the row: at width 540 the cards and gaps take 500, so the cards start at x = 20, 190
    // and 360.
    const float left = (screen.x - 3.0f * w - 2.0f * gap) * 0.5f, bottom = screen.y * 0.42f;
    for (int i = 0; i < 3; ++i) {
        const Card& c = cards[i];
        const float x = left + static_cast<float>(i) * (w + gap);
        const UiRect card{{x, bottom}, {x + w, bottom + h}};
        if (auto frame = r.Sprite("frame_" + std::to_string(c.rarity)))
            ui.Sprite(card, *frame, glm::vec4(1.0f), true, s);
        if (auto icon = r.Sprite(std::string("weapon_") + c.weapon))
            ui.Sprite({{x + w * 0.2f, bottom + h * 0.42f}, {x + w * 0.8f, bottom + h * 0.42f + w * 0.6f}},
                      *icon, glm::vec4(1.0f));
        TextStyle name;
        name.size = 22.0f * s;
        name.bold = true;
        name.color = glm::vec4(0.15f, 0.15f, 0.2f, 1.0f);
        name.alignment = engine::TextAnchor::MiddleCenter;
        ui.Text(r.GetFont(), c.name, {{x, bottom + h * 0.82f}, {x + w, bottom + h * 0.95f}}, name);
        // Copied once the name's style is complete, so colour and alignment carry over; the tag's
        // style below does the same.
        TextStyle value = name;
        value.size = 17.0f * s;
        value.bold = false;
        ui.Text(r.GetFont(), c.value,
                {{x + 6.0f * s, bottom + h * 0.2f}, {x + w - 6.0f * s, bottom + h * 0.4f}}, value);
        // Stars: the look of each is the completed groups of three, plus one for the filled ones.
        for (int star = 0; star < 3; ++star) {
            // One star gives looks 1, 0, 0; four give 2, 1, 1; six give 2, 2, 2.
            const int look = c.stars / 3 + (star < c.stars % 3 ? 1 : 0);
            const float sx = x + w * 0.5f + static_cast<float>(star - 1) * 34.0f * s;
            if (auto sprite = r.Sprite("star_" + std::to_string(look)))
                ui.Sprite(
                    {{sx - 15.0f * s, bottom + h * 0.05f}, {sx + 15.0f * s, bottom + h * 0.05f + 30.0f * s}},
                    *sprite, glm::vec4(1.0f));
        }
        // The tag hangs over the card's upper right corner, 6 units to the side and 10 above.
        if (c.isNew) {
            if (auto tag = r.Sprite("button"))
                ui.Sprite(
                    {{x + w - 56.0f * s, bottom + h - 18.0f * s}, {x + w + 6.0f * s, bottom + h + 10.0f * s}},
                    *tag, glm::vec4(0.9f, 0.2f, 0.2f, 1.0f), true, s);
            TextStyle tagText = name;
            tagText.size = 15.0f * s;
            tagText.color = glm::vec4(1.0f);
            ui.Text(r.GetFont(), "NEW",
                    {{x + w - 56.0f * s, bottom + h - 16.0f * s}, {x + w + 6.0f * s, bottom + h + 8.0f * s}},
                    tagText);
        }
    }
}

} // namespace render
