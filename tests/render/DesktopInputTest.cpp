/*
 * Checks the two conversions between the desktop window and the game's picture, and the key
 * mapping. Letterbox fits a 9:16 picture into a drawable of any shape, and ToGamePixels uses that
 * same viewport to turn a window position into a pixel of the picture.
 */
#include "render/DesktopInput.h"
#include "render/Window.h"

#include <gtest/gtest.h>

using namespace render;

namespace {

struct LetterboxCase {
    glm::ivec2 framebuffer;
    Viewport expected;
};

class Letterbox : public testing::TestWithParam<LetterboxCase> {};

} // namespace

// The larger side gives way: 1080 high asks for 607.5 wide, rounded to 608, and (1920 - 608) / 2
// leaves 656 on the left. An empty framebuffer must give an empty viewport.
TEST_P(Letterbox, KeepsNineBySixteenCentred) {
    const Viewport v = Window::Letterbox(GetParam().framebuffer, Window::ASPECT);
    const Viewport e = GetParam().expected;
    EXPECT_EQ(v.x, e.x);
    EXPECT_EQ(v.y, e.y);
    EXPECT_EQ(v.width, e.width);
    EXPECT_EQ(v.height, e.height);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, Letterbox,
    testing::Values(LetterboxCase{{540, 960}, {0, 0, 540, 960}},      // exact
                    LetterboxCase{{1920, 1080}, {656, 0, 608, 1080}}, // landscape: bars left, right
                    LetterboxCase{{540, 1200}, {0, 120, 540, 960}},   // tall: bars top, bottom
                    LetterboxCase{{1080, 1920}, {0, 0, 1080, 1920}},  // HiDPI drawable
                    LetterboxCase{{0, 0}, {0, 0, 0, 0}}),
    [](const auto& info) {
        return std::to_string(info.param.framebuffer.x) + "x" + std::to_string(info.param.framebuffer.y);
    });

TEST(DesktopInput, PointerLandsInGamePixelsWithTheOriginLowerLeft) {
    // A 960×540 window on a 2× screen: the drawable is 1920×1080, the picture 608×1080 at x 656.
    const glm::ivec2 window(960, 540), drawable(1920, 1080);
    const Viewport vp = Window::Letterbox(drawable, Window::ASPECT);
    // x is 328 * 2 - 656 = 0, and y is flipped, so the window's top edge becomes 1080.
    const glm::vec2 topLeft = DesktopInput::ToGamePixels({vp.x / 2.0f, 0.0f}, window, drawable, vp);
    EXPECT_NEAR(topLeft.x, 0.0f, 1e-3f);
    EXPECT_NEAR(topLeft.y, 1080.0f, 1e-3f);
    // 480 * 2 - 656 = 304, half of 608.
    const glm::vec2 centre = DesktopInput::ToGamePixels({480.0f, 270.0f}, window, drawable, vp);
    EXPECT_NEAR(centre.x, vp.width / 2.0f, 1.0f);
    EXPECT_NEAR(centre.y, 540.0f, 1e-3f);
    // In the black bar to the left: outside the picture, so no widget is hit.
    EXPECT_LT(DesktopInput::ToGamePixels({10.0f, 270.0f}, window, drawable, vp).x, 0.0f);
}

TEST(DesktopInput, MapsTheGameKeys) {
    using engine::Key;
    // The last code has no key in the game and must give Unknown, not some other key.
    const std::pair<int, Key> cases[] = {
        {'t', Key::T},     {'w', Key::W},    {'g', Key::G},
        {'r', Key::R},     {'x', Key::X},    {' ', Key::Space},
        {27, Key::Escape}, {'5', Key::Num5}, {0x40000000 | 58, Key::Unknown}};
    for (auto [code, key] : cases)
        EXPECT_EQ(DesktopInput::ToKey(code), key) << code;
}
