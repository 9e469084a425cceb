/*
 * Judges a rendered battle picture by counting pixels in broad colour classes, so no stored
 * reference image is needed. A child process draws the scene and leaves a PNG and a draw call
 * count on disk, which are read back and then deleted. The picture with text is rendered once, on
 * first use, and shared by the tests.
 */
#include "render/DemoScene.h"
#include "render/PngFile.h"
#include "tests/render/RenderChild.h"

#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <tuple>

using namespace render;

namespace {

constexpr int W = 270, H = 480;

struct Shot {
    Image image;
    int drawCalls = 0;
};

// A failed child yields an empty Shot with zero draw calls. The checks here are EXPECT because
// gtest's fatal assertions need a function returning void.
Shot RenderDemo(bool text) {
    const std::string png = rendertest::OutputPath(text ? "demo.png" : "demo-notext.png");
    Shot shot;
    // The job text stops after the text flag, so the child keeps its default scene, battle.
    const int code = rendertest::RunInChild("demo " + png + " " + std::to_string(W) + " " +
                                            std::to_string(H) + " " + (text ? "1" : "0"));
    EXPECT_EQ(code, 0) << "the render child failed";
    if (code != 0) return shot;
    std::string error;
    shot.image = PngFile::Read(png, error);
    EXPECT_EQ(error, "");
    std::ifstream(png + ".txt") >> shot.drawCalls;
    std::remove(png.c_str());
    std::remove((png + ".txt").c_str());
    return shot;
}

const Shot& Demo() {
    static const Shot shot = RenderDemo(true);
    return shot;
}

bool Grey(Rgba p) {
    return std::abs(p.r - p.g) < 14 && std::abs(p.g - p.b) < 14 && p.r > 50 && p.r < 210;
}
bool Blue(Rgba p) {
    return p.b > p.r + 60 && p.b > p.g + 20;
}
bool Bright(Rgba p) {
    return p.r > 215 && p.g > 215 && p.b > 215;
}

int CountIn(const Image& img, int x0, int y0, int x1, int y1, bool (*pred)(Rgba)) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            n += pred(img.At(x, y)) ? 1 : 0;
    return n;
}

} // namespace

TEST(Renderer, BattlePictureIsFullOfDistinctColoursWithBlocksInTheLowerHalf) {
    const Image& img = Demo().image;
    ASSERT_EQ(img.Width(), W);
    ASSERT_EQ(img.Height(), H);
    std::set<std::tuple<int, int, int>> colours;
    for (Rgba p : img.Pixels())
        colours.insert({p.r / 8, p.g / 8, p.b / 8});
    // Dividing by 8 merges near-equal shades: 200 and 207 both become 25, so slight noise does not
    // count as variety.
    EXPECT_GT(colours.size(), 150u) << "a blank or flat picture";
    // Rows of stone with lapis speckles ahead of the train fill the lower half.
    const int half = W * H / 2;
    EXPECT_GT(CountIn(img, 0, H / 2, W, H, Grey), half / 10);
    EXPECT_GT(CountIn(img, 0, H / 2, W, H, Blue), 20) << "no ore colour in the block field";
}

TEST(Renderer, CoinCounterTextIsDrawnWhereTheLabelIs) {
    const Shot plain = RenderDemo(false);
    const Image& with = Demo().image;
    ASSERT_FALSE(plain.image.Empty());
    // The label rectangle, in image rows (y down).
    const UiRect r = DemoScene::CoinLabelRect(glm::vec2(W, H));
    const int x0 = static_cast<int>(r.min.x), x1 = static_cast<int>(r.max.x);
    // UiRect's y grows upwards and image rows grow downwards, so the flip turns max.y into the
    // first row: with H = 480, a top edge of 470 becomes row 10.
    const int y0 = H - static_cast<int>(r.max.y), y1 = H - static_cast<int>(r.min.y);
    const int textPixels = CountIn(with, x0, y0, x1, y1, Bright);
    EXPECT_GT(textPixels, 60) << "no white text pixels where the coin counter is";
    // The same rectangle without text must be nearly free of bright pixels, which shows that the
    // count above comes from the letters and not the background.
    EXPECT_LT(CountIn(plain.image, x0, y0, x1, y1, Bright), textPixels / 10);
}

TEST(Renderer, FullBattleTakesFewDrawCalls) {
    // 100 blocks, 300 capsules and 200 projectiles: instancing keeps it to a handful.
    EXPECT_GT(Demo().drawCalls, 0);
    EXPECT_LT(Demo().drawCalls, 40);
}
