// Every screen of "GameScene" read the way a player reads it, at phone, tablet and desktop
// window sizes. From the UI model's draw list each label is laid out with the game's own
// font and its glyphs are checked: their colour against what is drawn behind them (the
// procedural sprites sampled where the glyphs are) has a contrast ratio of at least 4.5:1,
// 3:1 for large text; they stay inside the label's own rectangle and on the screen; and no
// two labels' glyphs overlap. A label under a window or under the tutorial's dim (anything
// at least half opaque drawn over it) is not read, as a player does not read it either.
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/battle/BattleManager.h"
#include "game/battle/PauseMenu.h"
#include "game/menu/SettingsMenu.h"
#include "game/meta/MergeCell.h"
#include "game/meta/WeaponCardData.h"
#include "game/meta/WeaponUpgradesMenu.h"
#include "game/tutorial/SceneTutorialSequence.h"
#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/TutorialOverlay.h"
#include "render/Font.h"
#include "render/TextLayout.h"
#include "render/art/ArtLibrary.h"
#include "render/art/TerrainArt.h"
#include "tests/game/GameFixture.h"
#include "tests/game/scenes/ScreenBox.h"

#include <cmath>
#include <fmt/format.h>
#include <gtest/gtest.h>

using namespace game;

namespace {

using screens::Box;
using screens::WindowSize;

// WCAG's large text is 24 px, or 18.7 px when bold; a 1080-unit-wide canvas is a phone of
// 360 px, so a pixel is three canvas units.
constexpr int LARGE_TEXT = 72;
// 18.7 px times three units is 56.1, rounded down because font sizes are compared as whole
// numbers.
constexpr int LARGE_BOLD_TEXT = 56;
constexpr float NORMAL_CONTRAST = 4.5f;
constexpr float LARGE_CONTRAST = 3.0f;
// Compared with the tint's alpha times the sprite's own alpha at the sampled point, so a
// transparent part of a picture does not count as a cover.
constexpr float COVERING_ALPHA = 0.5f;

// The art is generated on the first call and then shared by all window sizes. It lives until the
// program ends, so the texture pointers that Sample takes from it stay valid.
const render::ArtLibrary& Art() {
    static const render::ArtLibrary art = render::ArtLibrary::Generate();
    return art;
}

// A font that fails to load throws, which GoogleTest reports as a failure of the running test. The
// static is then still uninitialised, so the next call tries again.
const render::Font& InterfaceFont() {
    static const render::Font font = [] {
        render::Font f;
        std::string error;
        if (!f.LoadDefault(error)) throw std::runtime_error(error);
        return f;
    }();
    return font;
}

// Bytes become fractions, so 255 gives 1.0 and 51 gives 0.2, and colours can be multiplied by a
// tint.
glm::vec4 ToColor(render::Rgba c) {
    return glm::vec4(c.r, c.g, c.b, c.a) / 255.0f;
}

/// What lies behind the interface where no picture covers it: the world's ground (the
/// battle and the menus both show the 3D scene behind their canvases).
glm::vec3 WorldColor() {
    // The first ground stands in for the backdrop on every screen. Its pixels are averaged into
    // one colour, so labels over the bare scene are measured against a flat tone and not against
    // the ground's texture. Mid grey is used when the texture is not found.
    const render::Image* ground = Art().FindTexture(fmt::format("ground_{}", render::TerrainArt::GROUNDS[0]));
    if (!ground) return glm::vec3(0.5f);
    glm::vec3 sum(0.0f);
    for (const render::Rgba& p : ground->Pixels())
        sum += glm::vec3(ToColor(p));
    return sum / static_cast<float>(ground->Pixels().size());
}

// The stored values are gamma encoded, so each channel is made linear before weighting. A grey of
// 0.5 comes out near 0.214, not 0.5. Black gives 0 and white gives 1.
float Luminance(glm::vec3 c) {
    const auto channel = [](float v) {
        return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * channel(c.x) + 0.7152f * channel(c.y) + 0.0722f * channel(c.z);
}

// The order of the colours does not matter, as the lighter one goes on top of the fraction. Equal
// colours give 1, black and white give 21. Grey 0.5 on white gives 1.05 / 0.264, about 3.98, which
// passes for large text and fails for normal text.
float Contrast(glm::vec3 a, glm::vec3 b) {
    const float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

/// An element's plane on the screen: its lower left corner and unit axes, pixels.
struct Plane {
    glm::vec2 origin{0.0f}, x{1.0f, 0.0f}, y{0.0f, 1.0f};
    float width = 0.0f, height = 0.0f;

    // Corner 0 is the lower left, corner 1 lies up from it and corner 3 to its right. An element
    // with no width or height keeps the default axes, which avoids a division by zero, so callers
    // test the size before they divide by it.
    explicit Plane(const engine::UiDrawItem& item) {
        origin = glm::vec2(item.corners[0]);
        const glm::vec2 right = glm::vec2(item.corners[3]) - origin, up = glm::vec2(item.corners[1]) - origin;
        width = glm::length(right);
        height = glm::length(up);
        if (width > 0.0f) x = right / width;
        if (height > 0.0f) y = up / height;
    }
    // Projects onto the unit axes, so a rotated element is measured along its own sides. Screen
    // undoes this as long as the two axes are perpendicular.
    glm::vec2 Local(glm::vec2 screen) const {
        const glm::vec2 d = screen - origin;
        return {glm::dot(d, x), glm::dot(d, y)};
    }
    glm::vec2 Screen(glm::vec2 local) const { return origin + x * local.x + y * local.y; }
};

// Tells whether a point of a partly filled picture is drawn, with uv running from the lower left
// corner. Filled from the right by 0.25, a horizontal picture shows where 1 - uv.x is at most
// 0.25, so from uv.x 0.75 onwards.
bool InsideFill(const engine::Image& image, glm::vec2 uv) {
    if (image.Type() != engine::ImageType::Filled) return true;
    const float amount = image.FillAmount();
    switch (image.Method()) {
    case engine::FillMethod::Horizontal:
        return (image.Origin() == engine::FillOrigin::Right ? 1.0f - uv.x : uv.x) <= amount;
    case engine::FillMethod::Vertical:
        return (image.Origin() == engine::FillOrigin::Top ? 1.0f - uv.y : uv.y) <= amount;
    // Measures how far the sweep must turn from its starting side to reach the point. With origin
    // Right (90 degrees) and a clockwise fill, the bottom centre lies at 180, so it is 90 degrees
    // into the sweep and is drawn once the amount reaches 0.25.
    case engine::FillMethod::Radial360: {
        const float start = image.Origin() == engine::FillOrigin::Top      ? 0.0f
                            : image.Origin() == engine::FillOrigin::Right  ? 90.0f
                            : image.Origin() == engine::FillOrigin::Bottom ? 180.0f
                                                                           : 270.0f;
        const float angle = glm::degrees(std::atan2(uv.x - 0.5f, uv.y - 0.5f)); // clockwise from the top
        float swept = image.FillClockwise() ? angle - start : start - angle;
        // fmod keeps the sign of its input, hence the added turn and the second fmod. With a start
        // of 270 and a point at the top, -270 becomes 90.
        swept = std::fmod(std::fmod(swept, 360.0f) + 360.0f, 360.0f);
        return swept <= amount * 360.0f;
    }
    }
    return true;
}

/// One axis of a nine-slice: a local coordinate to a sprite pixel.
float SliceAxis(float local, float length, float border, int spritePixels, int borderPixels) {
    // An element shorter than two borders has them shrunk until they meet in the middle, so the
    // two ends do not overlap.
    border = std::min(border, length * 0.5f);
    // With no border the whole sprite is stretched evenly. Leaving here also keeps the divisions
    // by border below away from zero.
    if (border <= 0.0f || borderPixels <= 0) return local / length * static_cast<float>(spritePixels);
    // Take a length of 200, a border of 30 and a 64 pixel sprite with 16 pixel borders. Local 15
    // maps to pixel 8, local 185 to 64 - 8 = 56, and local 100 to 16 + 70 / 140 * 32 = 32.
    if (local < border) return local / border * static_cast<float>(borderPixels);
    if (local > length - border)
        return static_cast<float>(spritePixels) -
               (length - local) / border * static_cast<float>(borderPixels);
    const float middle = static_cast<float>(spritePixels - 2 * borderPixels);
    return static_cast<float>(borderPixels) + (local - border) / (length - 2.0f * border) * middle;
}

/// The colour a picture draws at a screen point, or nothing when the point is outside it.
std::optional<glm::vec4> Sample(const engine::UiDrawItem& item, glm::vec2 screen) {
    // An empty result means the picture leaves this point untouched, so callers keep the colour
    // they had. The point is moved into the element's own axes first, and the later steps narrow
    // it down to one pixel of the art.
    const Plane plane(item);
    if (plane.width <= 0.0f || plane.height <= 0.0f) return std::nullopt;
    glm::vec2 p = plane.Local(screen);
    if (p.x < 0.0f || p.y < 0.0f || p.x > plane.width || p.y > plane.height) return std::nullopt;
    if (item.kind == engine::GraphicKind::RawImage) {
        const auto& raw = static_cast<const engine::RawImage&>(*item.graphic);
        const render::Image* texture = Art().FindTexture(raw.Texture());
        // A texture the art library lacks is treated as a plain rectangle in the element's colour,
        // so it still counts as a backdrop or a cover.
        if (!texture || texture->Empty()) return item.color;
        // The rectangle holds an offset in x and y and a size in z and w. Coordinates outside 0 to
        // 1 repeat the texture: 1.25 wraps to 0.25, and -0.25 wraps to 0.75.
        const glm::vec4 w = raw.UvRect();
        const float u = w.x + p.x / plane.width * w.z, v = w.y + p.y / plane.height * w.w;
        const auto wrap = [](float t) { return t - std::floor(t); };
        const int tx = std::min(texture->Width() - 1, static_cast<int>(wrap(u) * texture->Width()));
        // v grows upwards while pixel rows are counted from the top, so it is flipped. A wrapped v
        // of 0 gives exactly the texture's height, which the min brings back to the last row.
        const int ty =
            std::min(texture->Height() - 1, static_cast<int>((1.0f - wrap(v)) * texture->Height()));
        return item.color * ToColor(texture->At(tx, ty));
    }
    // Text is rejected here, and the kind is also what makes the cast on the next line valid.
    if (item.kind != engine::GraphicKind::Image) return std::nullopt;
    const auto& image = static_cast<const engine::Image&>(*item.graphic);
    // An image with no sprite name is looked up as "white", so what it draws comes from its own
    // colour.
    const std::optional<render::AtlasSprite> found =
        Art().Atlas().Find(image.Sprite().empty() ? "white" : image.Sprite());
    if (!found || found->width <= 0 || found->height <= 0) return std::nullopt;
    const render::AtlasSprite& sprite = *found;
    glm::vec2 size(plane.width, plane.height);
    // The sprite keeps its shape and is centred in the element. A 2:1 sprite in a 100 by 100 box
    // is fitted to 100 by 50, p.y drops by 25, and points in the bands above and below it draw
    // nothing.
    if (image.PreserveAspect()) {
        const float aspect = static_cast<float>(sprite.width) / static_cast<float>(sprite.height);
        glm::vec2 fitted(size.x, size.x / aspect);
        if (fitted.y > size.y) fitted = glm::vec2(size.y * aspect, size.y);
        p -= (size - fitted) * 0.5f;
        size = fitted;
        if (p.x < 0.0f || p.y < 0.0f || p.x > size.x || p.y > size.y) return std::nullopt;
    }
    if (!InsideFill(image, p / size)) return std::nullopt;
    float sx = 0.0f, sy = 0.0f;
    if (image.Type() == engine::ImageType::Sliced) {
        // The sprite's border is given in its own pixels, and unitScale turns it into the screen
        // pixels that p and size are measured in.
        const float border = static_cast<float>(sprite.border) * item.unitScale;
        sx = SliceAxis(p.x, size.x, border, sprite.width, sprite.border);
        // Measured from the top edge, because the sprite's rows run downwards.
        sy = SliceAxis(size.y - p.y, size.y, border, sprite.height, sprite.border);
    } else {
        sx = p.x / size.x * static_cast<float>(sprite.width);
        sy = (1.0f - p.y / size.y) * static_cast<float>(sprite.height);
    }
    // A point on the far edge gives sx equal to the sprite's width. The clamp holds it inside this
    // sprite's area, so a neighbour in the atlas is not read.
    const int px = sprite.x + std::clamp(static_cast<int>(sx), 0, sprite.width - 1);
    const int py = sprite.y + std::clamp(static_cast<int>(sy), 0, sprite.height - 1);
    return item.color * ToColor(Art().Atlas().Pixels().At(px, py));
}

// Gives the direct parent and the object's own name, not the full path. It serves the failure
// messages.
std::string PathOf(const engine::GameObject& object) {
    const engine::Transform* parent = object.GetTransform().Parent();
    return parent ? parent->Object().Name() + "/" + object.Name() : object.Name();
}

struct Label {
    std::string name; // "Panel/Title \"Weapon upgraded!\""
    Box ink;          // screen pixels
};

// Each test runs once per window size and must set that size on the input before the game starts.
// The helpers are static and take the game as an argument, reading the size through GetParam.
class ReadableScreens : public ::testing::TestWithParam<WindowSize> {
  protected:
    /// Checks every label the screen shows now; `screen` names it in the messages.
    static void ExpectReadable(GameFixture& game, const std::string& screen) {
        SCOPED_TRACE(screen);
        std::vector<engine::UiDrawItem> items;
        // The loops below rely on the list being in drawing order: items after a label lie over
        // it, and items before it lie behind it.
        game.engine.Ui().CollectDrawList(items);
        const glm::vec2 size = GetParam().size;
        const glm::vec3 world = WorldColor();
        std::vector<Label> shown;
        for (size_t i = 0; i < items.size(); ++i) {
            const engine::UiDrawItem& item = items[i];
            if (item.kind != engine::GraphicKind::Text || !item.canvas->IsScreenSpace()) continue;
            const auto& text = static_cast<const engine::Text&>(*item.graphic);
            // A label that is faded out almost completely is skipped, as there is nothing to read.
            if (text.GetText().empty() || item.color.w < 0.05f) continue;
            const Plane plane(item);
            if (plane.width <= 0.0f || plane.height <= 0.0f) continue;
            render::TextStyle style;
            // Font sizes are in canvas units. unitScale turns them into pixels, so the layout
            // works in the same units as the plane's width and height.
            style.size = static_cast<float>(text.FontSize()) * item.unitScale;
            style.color = item.color;
            style.alignment = text.Alignment();
            style.bold = text.Bold();
            style.richText = text.RichText();
            style.sizeTagUnit = item.unitScale;
            // The layout box starts at the origin, so the quads come out in the plane's local
            // coordinates and can be compared with its size directly.
            const render::TextLayoutResult layout = render::TextLayout::Layout(
                InterfaceFont(), text.GetText(), style, {0.0f, 0.0f}, {plane.width, plane.height});
            // The glyph quads carry the distance field's margin around the ink.
            const float margin =
                static_cast<float>(render::Font::SDF_PADDING) * style.size / render::Font::BASE_SIZE;
            Box local;
            std::vector<glm::vec4> colors;
            for (const render::TextQuad& quad : layout.quads) {
                // A quad no wider than its two margins holds no ink, as with a space. Counting it
                // would stretch the box beyond what can be seen.
                if (quad.max.x - quad.min.x <= 2.0f * margin) continue;
                local.Add(quad.min + margin);
                local.Add(quad.max - margin);
                // Rich text can mix colours in one label, so each distinct colour is kept and
                // tested for contrast.
                if (std::find(colors.begin(), colors.end(), quad.color) == colors.end())
                    colors.push_back(quad.color);
            }
            if (local.Empty()) continue;
            Box ink;
            // All four corners are converted, so that a rotated label still gets a screen box that
            // encloses it.
            for (glm::vec2 corner : {local.min, local.max, glm::vec2(local.min.x, local.max.y),
                                     glm::vec2(local.max.x, local.min.y)})
                ink.Add(plane.Screen(corner));
            if (ink.max.x <= 0.0f || ink.max.y <= 0.0f || ink.min.x >= size.x || ink.min.y >= size.y)
                continue; // wholly off the screen: waiting beside it, not shown
            const glm::vec2 centre = (ink.min + ink.max) * 0.5f;
            bool covered = false;
            // Covering is judged at the centre of the ink. A covered label is left out of the list
            // of shown ones too, so a label in a window may lie over one beneath it.
            for (size_t j = i + 1; j < items.size() && !covered; ++j)
                if (items[j].kind != engine::GraphicKind::Text)
                    if (const std::optional<glm::vec4> over = Sample(items[j], centre))
                        covered = over->w >= COVERING_ALPHA;
            if (covered) continue;

            const std::string name = fmt::format("{} \"{}\"", PathOf(item.graphic->Object()), text.GetText());
            // The slack grows with the text: at a size of 40 pixels it is 5 pixels.
            const float tolerance = 0.1f * style.size + 1.0f;
            EXPECT_TRUE(local.min.x >= -tolerance && local.min.y >= -tolerance &&
                        local.max.x <= plane.width + tolerance && local.max.y <= plane.height + tolerance)
                << screen << ": label " << name << " is clipped: its glyphs reach (" << local.min.x << ", "
                << local.min.y << ") to (" << local.max.x << ", " << local.max.y << ") in a " << plane.width
                << "x" << plane.height << " box";
            EXPECT_TRUE(ink.min.x >= -0.5f && ink.min.y >= -0.5f && ink.max.x <= size.x + 0.5f &&
                        ink.max.y <= size.y + 0.5f)
                << screen << ": label " << name << " leaves the screen: (" << ink.min.x << ", " << ink.min.y
                << ") to (" << ink.max.x << ", " << ink.max.y << ")";
            // Comparing with the labels already accepted tests each pair once.
            for (const Label& other : shown)
                EXPECT_FALSE(ink.Overlaps(other.ink))
                    << screen << ": label " << name << " overlaps " << other.name;
            shown.push_back({name, ink});

            // Uses the size in canvas units rather than in pixels, so a label is held to the same
            // limit in every window size.
            const bool large =
                text.FontSize() >= LARGE_TEXT || (text.Bold() && text.FontSize() >= LARGE_BOLD_TEXT);
            const float needed = large ? LARGE_CONTRAST : NORMAL_CONTRAST;
            float worst = 1e9f;
            // Five points inside the ink are sampled, the centre and four towards the corners, and
            // the worst one decides. A label that runs from a dark area onto a light one is
            // therefore not judged by its middle alone.
            for (const glm::vec2 at : {glm::vec2(0.5f, 0.5f), glm::vec2(0.2f, 0.3f), glm::vec2(0.8f, 0.3f),
                                       glm::vec2(0.2f, 0.7f), glm::vec2(0.8f, 0.7f)}) {
                const glm::vec2 point = plane.Screen(local.min + (local.max - local.min) * at);
                glm::vec3 behind = world;
                // Builds the backdrop from back to front, starting with the ground colour and
                // blending in each picture by its alpha. Text drawn earlier is left out.
                for (size_t j = 0; j < i; ++j)
                    if (items[j].kind != engine::GraphicKind::Text)
                        if (const std::optional<glm::vec4> under = Sample(items[j], point))
                            behind = glm::mix(behind, glm::vec3(*under), under->w);
                // A translucent text colour is first blended with what is behind it, since that
                // blend is what the eye compares with the surroundings.
                for (const glm::vec4& color : colors)
                    worst = std::min(worst, Contrast(glm::mix(behind, glm::vec3(color), color.w), behind));
            }
            EXPECT_GE(worst, needed) << screen << ": label " << name << " has a contrast of "
                                     << fmt::format("{:.2f}", worst) << ":1 against what is behind it (needs "
                                     << needed << ":1)";
        }
        // Guards against a screen that passes because nothing on it was examined.
        EXPECT_FALSE(shown.empty()) << screen << " shows no label";
    }

    /// The step's pointer and line lie wholly on the screen, and the hole hugs its controls:
    /// every cell of the drill screen is either inside one part of the hole or clear of them
    /// all, never cut through.
    static void ExpectStepLaidOut(GameFixture& game, const std::string& step) {
        SCOPED_TRACE(step);
        const glm::vec2 screen = GetParam().size;
        // A missing or inactive object gives an empty box, which lets the loops below skip the
        // parts that a step does not use.
        const auto box = [&](const char* name) {
            Box b;
            const engine::GameObject* object = game.engine.GetScene().Find(name);
            if (object && object->ActiveInHierarchy())
                for (const glm::vec3& corner : object->GetComponent<engine::RectTransform>()->WorldCorners())
                    b.Add(glm::vec2(corner));
            return b;
        };
        for (const char* name : {"TutorialPointer", "TutorialMessage", "TutorialGift"}) {
            const Box b = box(name);
            if (b.Empty()) continue;
            EXPECT_TRUE(b.min.x >= -0.5f && b.min.y >= -0.5f && b.max.x <= screen.x + 0.5f &&
                        b.max.y <= screen.y + 0.5f)
                << step << ": " << name << " leaves the screen: (" << b.min.x << ", " << b.min.y << ") to ("
                << b.max.x << ", " << b.max.y << ")";
        }
        EXPECT_FALSE(box("TutorialMessage").Empty()) << step << " says nothing";
        // Several controls can be open at once, so up to three hole parts are gathered. With none
        // shown, the cells have nothing to be checked against.
        std::vector<Box> holes;
        for (const char* name : {"TutorialHole", "TutorialHole1", "TutorialHole2"})
            if (const Box b = box(name); !b.Empty()) holes.push_back(b);
        for (const MergeCell* cell : game.engine.GetScene().FindObjectsOfType<MergeCell>()) {
            if (!cell->Object().ActiveInHierarchy()) continue;
            Box c;
            for (const glm::vec3& corner :
                 cell->Object().GetComponent<engine::RectTransform>()->WorldCorners())
                c.Add(glm::vec2(corner));
            for (const Box& hole : holes) {
                // Half a pixel of slack absorbs rounding when a hole's edge lies exactly on a
                // cell's edge.
                const bool inside = c.min.x >= hole.min.x - 0.5f && c.min.y >= hole.min.y - 0.5f &&
                                    c.max.x <= hole.max.x + 0.5f && c.max.y <= hole.max.y + 0.5f;
                EXPECT_TRUE(inside || !c.Overlaps(hole))
                    << step << ": the hole cuts through " << cell->Object().Name();
            }
        }
    }

    /// The Skip control lies outside the wheel's round face.
    static void ExpectSkipClearOfTheWheel(GameFixture& game) {
        const auto corners = [&](const char* name) {
            return game.engine.GetScene().Find(name)->GetComponent<engine::RectTransform>()->WorldCorners();
        };
        const auto rim = corners("Rim");
        const glm::vec2 centre = glm::vec2(rim[0] + rim[2]) * 0.5f;
        // The distance between opposite corners is the square's diagonal, and half of it divided
        // by the root of two is half a side. For a 400 pixel square, 565.7 / 2 / 1.414 gives a
        // radius of 200.
        const float radius = glm::length(glm::vec2(rim[2] - rim[0])) * 0.5f / std::sqrt(2.0f);
        Box skip;
        for (const glm::vec3& corner : corners("SkipTutorial"))
            skip.Add(glm::vec2(corner));
        // Clamping the centre to the control's box gives the box's closest point to it. If the
        // centre lies inside the box the distance is 0 and the check fails.
        const glm::vec2 nearest = glm::clamp(centre, skip.min, skip.max);
        EXPECT_GT(glm::length(nearest - centre), radius) << "the Skip control covers the wheel";
    }

    static void Frames(GameFixture& game, int count) {
        for (int i = 0; i < count; ++i)
            game.Frame();
    }
    // Presses the button through its component rather than with the pointer, so its position on
    // the screen plays no part. The frame afterwards lets the game react before the next check.
    static void Click(GameFixture& game, const char* name) {
        engine::GameObject* object = game.engine.GetScene().Find(name);
        ASSERT_NE(object, nullptr) << name;
        ASSERT_NE(object->GetComponent<engine::Button>(), nullptr) << name;
        object->GetComponent<engine::Button>()->Click();
        game.Frame();
    }
};

// Walks through the screens in the order a run reaches them, since each one is opened from the
// state the last one left. Windows are hidden again before moving on, because an open one would
// cover the labels of the next screen.
TEST_P(ReadableScreens, MenusBattleAndTheirWindows) {
    GameFixture game;
    game.engine.GetInput().SetScreenSize(GetParam().size);
    game.SkipTutorial(); // a returning player: the menus come first, with no step shown
    game.StartGame();
    Frames(game, 3);
    ExpectReadable(game, "main menu");
    Click(game, "DrillsTab");
    ExpectReadable(game, "drills tab");
    Click(game, "WeaponsTab");
    ExpectReadable(game, "weapons tab");
    WeaponUpgradesMenu& menu = *G::I->weaponsMenu;
    ASSERT_FALSE(menu.CardsData().empty());
    menu.ShowLevelUpWindow(*menu.CardsData().front());
    Frames(game, 40); // it fades in
    ExpectReadable(game, "level-up window");
    menu.HideLevelUpWindow();
    Click(game, "BattleTab");
    ExpectReadable(game, "battle tab");
    auto* settings = game.engine.GetScene().FindObjectOfType<SettingsMenu>();
    ASSERT_NE(settings, nullptr);
    settings->Show();
    game.Frame();
    ExpectReadable(game, "settings");
    settings->Hide();

    Click(game, "StartButton");
    // The window appears after a varying number of frames, so the loop polls for it and gives up
    // after 300. The assertion below then reports the failure.
    for (int i = 0; i < 300 && !game.engine.GetScene().FindObjectOfType<UpgradesWindow>(); ++i)
        game.Frame();
    auto* cards = game.engine.GetScene().FindObjectOfType<UpgradesWindow>();
    ASSERT_NE(cards, nullptr) << "the run's first offer opens the card window";
    Frames(game, 60);
    ExpectReadable(game, "card window");
    game.TakeFirstCard();
    Frames(game, 30);
    ExpectReadable(game, "battle");
    auto* pause = game.engine.GetScene().FindObjectOfType<PauseMenu>();
    ASSERT_NE(pause, nullptr);
    pause->Show();
    Frames(game, 30);
    ExpectReadable(game, "pause menu");
    pause->Hide();
    G::I->battleManager->Win();
    // Card offers may still open after the win, so the first card is taken on each frame until the
    // end menu can stand clear.
    for (int i = 0; i < 300; ++i) {
        game.Frame();
        game.TakeFirstCard();
    }
    ExpectReadable(game, "end menu");
}

// Shows the boost step by itself during the first run, then restarts and plays the menu stages in
// order, completing each step as soon as it has been checked.
TEST_P(ReadableScreens, EveryTutorialStep) {
    GameFixture game;
    game.engine.GetInput().SetScreenSize(GetParam().size);
    game.StartGame(); // a new player: straight into the first run
    Frames(game, 3);
    TutorialManager& tutorial = *G::I->tutorialManager;
    tutorial.StartTutorial(TutorialStage::DrillBoost);
    Frames(game, 30);
    ASSERT_NE(tutorial.CurrentStep(), nullptr);
    ExpectReadable(game, "tutorial step \"" + tutorial.CurrentStep()->stepName + "\"");
    ExpectStepLaidOut(game, tutorial.CurrentStep()->stepName);
    EXPECT_TRUE(tutorial.overlay->IsRoundHole()) << "the boost button is round";
    tutorial.AbortTutorial();

    G::I->battleManager->RestartScene(); // the second start opens the menus and their stages
    Frames(game, 3);
    // Fetched again through G::I, because the reference above was taken before the restart.
    TutorialManager& menus = *G::I->tutorialManager;
    int steps = 0;
    // Both limits stop a stuck tutorial from looping for ever. The count of 20 must stay at or
    // above the number of shipped menu steps, or the total compared at the end falls short.
    for (int frame = 0; frame < 2000 && steps < 20; ++frame) {
        const TutorialStep* step = menus.CurrentStep();
        if (!step) {
            game.Frame();
            continue;
        }
        Frames(game, 30); // the step's text and pointer settle
        // The step must still be the current one after the wait, so a step that moves on without
        // being completed is caught here.
        ASSERT_EQ(menus.CurrentStep(), step);
        ExpectReadable(game, "tutorial step \"" + step->stepName + "\"");
        ExpectStepLaidOut(game, step->stepName);
        if (step->stepName == "Spin") ExpectSkipClearOfTheWheel(game);
        ++steps;
        // A step with a button is finished by clicking it. The others are finished by sending
        // their own name, as the game does when the requested action is done.
        if (step->completionButton)
            step->completionButton->Click();
        else
            menus.SendCompleteEventName(step->stepName);
        game.Frame();
        // A fatal assertion in a helper leaves just that helper, so the test has to stop itself
        // here.
        if (HasFatalFailure()) return;
    }
    // The boost stage is left out because it was shown and aborted before the restart, outside the
    // counted loop.
    size_t shipped = 0;
    for (const auto& stage : ShippedContent().tutorial.sequences)
        if (stage.stage != TutorialStage::DrillBoost) shipped += stage.steps.size();
    EXPECT_EQ(static_cast<size_t>(steps), shipped) << "every step of the menus' stages was shown";
}

// The window's name becomes part of the test's name, so a failure tells at which size it happened.
INSTANTIATE_TEST_SUITE_P(WindowSizes, ReadableScreens,
                         ::testing::Values(WindowSize{"Phone540x960", {540, 960}},
                                           WindowSize{"Phone390x844", {390, 844}},
                                           WindowSize{"Reference1080x1920", {1080, 1920}},
                                           WindowSize{"Tablet768x1024", {768, 1024}},
                                           WindowSize{"Desktop1920x1080", {1920, 1080}}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
