/*
 * Checks how a canvas turns screen pixels into its own units and back. Each test builds an engine,
 * puts a canvas in its scene and compares the scale factor, canvas size, corners or converted
 * points with numbers worked out by hand. A screen canvas is measured against a 1080×1920
 * reference, so the screen size set on the input decides its scale, while a world-space canvas
 * depends on a camera function. The parameterised suite at the end runs matching by aspect over
 * several screen shapes.
 */
#include "engine/ui/Canvas.h"

#include "UiTestScene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// 540 pixels for 1080 reference units give a scale of 0.5. Corners run lower left, upper left,
// upper right, lower right, so index 1 is the bar's top left and index 3 its bottom right, with y
// pointing up.
TEST(Canvas, MatchesTheReferenceWidthAndFollowsTheScreen) {
    Engine engine;
    engine.GetInput().SetScreenSize({540.0f, 960.0f});
    RectTransform& canvasRect = uitest::MakeCanvas(engine);
    Canvas& canvas = *canvasRect.Object().GetComponent<Canvas>();
    RectTransform& topBar = RectTransform::Create(engine.GetScene(), "topBar", canvasRect);
    topBar.SetAnchors({0, 1}, {1, 1});
    topBar.SetPivot({0.5f, 1.0f});
    topBar.SetSizeDelta({0.0f, 100.0f});
    EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 0.5f);
    EXPECT_EQ(canvas.ScreenSize(), glm::vec2(1080.0f, 1920.0f));
    EXPECT_EQ(topBar.WorldCorners()[1], glm::vec3(0.0f, 960.0f, 0.0f)); // pixels

    // A taller phone: the width still spans 1080 units, the extra height goes to the canvas,
    // and the bar anchored to the top stays at the top.
    engine.GetInput().SetScreenSize({1080.0f, 2400.0f});
    engine.Frame(uitest::FRAME);
    EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 1.0f);
    EXPECT_EQ(canvas.ScreenSize(), glm::vec2(1080.0f, 2400.0f));
    EXPECT_EQ(topBar.WorldCorners()[1], glm::vec3(0.0f, 2400.0f, 0.0f));
    // The bar is 100 units high, which at scale 1 puts its lower edge at 2400 - 100 = 2300.
    EXPECT_EQ(topBar.WorldCorners()[3], glm::vec3(1080.0f, 2300.0f, 0.0f));

    canvas.SetMatchWidthOrHeight(1.0f); // now the height is matched: 2400 px show 1920 units
    EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 1.25f);
    EXPECT_EQ(topBar.WorldCorners()[1], glm::vec3(0.0f, 2400.0f, 0.0f));
}

TEST(Canvas, ScreenPointsConvertToLocalPointsAndBack) {
    Engine engine;
    engine.GetInput().SetScreenSize({540.0f, 960.0f}); // half the reference: 2 units per pixel
    RectTransform& canvas = uitest::MakeCanvas(engine);
    // The offset is in canvas units: at scale 0.5 the wheel's centre lies (50, -100) pixels from
    // the screen's centre (270, 480).
    RectTransform& wheel = uitest::MakeBox(engine, canvas, "wheel", {100, -200}, {400, 400});
    wheel.GetTransform().SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
    wheel.GetTransform().SetLocalScale(glm::vec3(2.0f));

    const auto centre = wheel.LocalToScreenPoint({0, 0});
    ASSERT_TRUE(centre);
    EXPECT_NEAR(centre->x, 270.0f + 50.0f, 1e-3f);
    EXPECT_NEAR(centre->y, 480.0f - 100.0f, 1e-3f);
    // One unit along the wheel's local x is, turned by 90 degrees and scaled by 2 and 0.5, one pixel up.
    const auto local = wheel.ScreenToLocalPoint(*centre + glm::vec2(0.0f, 10.0f));
    ASSERT_TRUE(local);
    EXPECT_NEAR(local->x, 10.0f, 1e-3f);
    EXPECT_NEAR(local->y, 0.0f, 1e-3f);
    // Half the wheel's side is 200 units, and 200 × 2 × 0.5 is 200 pixels, so these two points lie
    // one pixel either side of its edge.
    EXPECT_TRUE(wheel.ContainsScreenPoint(*centre + glm::vec2(0.0f, 199.0f)));
    EXPECT_FALSE(wheel.ContainsScreenPoint(*centre + glm::vec2(0.0f, 201.0f)));
}

// The 30 degree turn puts the canvas's two sides at different depths. A point 60 units along x is
// 0.6 world units out after the 0.01 scale, and so about 0.3 off the centre's depth. The way back
// has to undo the perspective, not just a scale and an offset.
TEST(Canvas, WorldSpaceCanvasConvertsThroughTheCamera) {
    Engine engine;
    RectTransform& canvas = RectTransform::Create(engine.GetScene(), "healthBars");
    Canvas& c = canvas.Object().AddComponent<Canvas>();
    c.SetRenderMode(CanvasRenderMode::WorldSpace);
    canvas.SetSizeDelta({200.0f, 50.0f});
    canvas.GetTransform().SetPosition({1.0f, 2.0f, 10.0f});
    canvas.GetTransform().SetLocalScale(glm::vec3(0.01f));
    canvas.GetTransform().SetLocalEulerAngles({0.0f, 30.0f, 0.0f});
    // A pinhole camera at the origin looking along +Z, 1000 px focal length, centre (540, 960).
    c.SetWorldCamera([](glm::vec3 w) {
        return glm::vec3(540.0f + 1000.0f * w.x / w.z, 960.0f + 1000.0f * w.y / w.z, w.z);
    });

    const glm::vec2 local(60.0f, -15.0f);
    const auto screen = canvas.LocalToScreenPoint(local);
    ASSERT_TRUE(screen);
    const auto back = canvas.ScreenToLocalPoint(*screen);
    ASSERT_TRUE(back);
    EXPECT_NEAR(back->x, local.x, 1e-2f);
    EXPECT_NEAR(back->y, local.y, 1e-2f);

    // The same point converted a moment ago; without a camera the result is empty, so callers must
    // test it before they dereference it.
    c.SetWorldCamera(nullptr);
    EXPECT_FALSE(canvas.ScreenToLocalPoint(*screen)); // nothing knows how the world is seen
}

TEST(Canvas, NestedCanvasIsPartOfItsRoot) {
    Engine engine;
    engine.GetInput().SetScreenSize({540.0f, 960.0f});
    GameObject& root = engine.GetScene().CreateObject("root");
    Canvas& rootCanvas = root.AddComponent<Canvas>(); // gets its rect by itself
    ASSERT_TRUE(rootCanvas.Rect());
    RectTransform& popupRect = RectTransform::Create(engine.GetScene(), "popup", *rootCanvas.Rect());
    popupRect.SetSizeDelta({200.0f, 200.0f});
    Canvas& popup = popupRect.Object().AddComponent<Canvas>();
    // A sort order on a nested canvas does not give it an entry of its own in the list of canvases
    // checked below.
    popup.SetSortOrder(10);

    EXPECT_FALSE(popup.IsRootCanvas());
    EXPECT_FLOAT_EQ(popup.ScaleFactor(), 0.5f);
    EXPECT_EQ(popupRect.Size(), glm::vec2(200.0f, 200.0f)); // a plain rect, not the screen
    EXPECT_EQ(engine.Ui().Canvases(), std::vector<Canvas*>{&rootCanvas});
}

} // namespace

namespace {

// One screen in pixels with the canvas size in units it should lead to. The name ends up in the
// test's name, so it must be unique within the suite and hold no spaces or punctuation.
struct AspectCase {
    const char* name;
    glm::vec2 screen;
    glm::vec2 canvasSize; ///< the spare side grows; the reference always fits
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// AspectCase. Without it a failure would show the parameter as raw bytes.
void PrintTo(const AspectCase& c, std::ostream* out) {
    *out << c.screen.x << "x" << c.screen.y;
}

class CanvasMatchByAspect : public ::testing::TestWithParam<AspectCase> {};

TEST_P(CanvasMatchByAspect, KeepsTheWholeReferenceOnScreen) {
    Engine engine;
    engine.GetInput().SetScreenSize(GetParam().screen);
    RectTransform& canvasRect = uitest::MakeCanvas(engine);
    Canvas& canvas = *canvasRect.Object().GetComponent<Canvas>();
    canvas.SetMatchWidthOrHeight(0.5f); // ignored while matching by aspect
    canvas.SetMatchByAspect(true);
    engine.Frame(uitest::FRAME);
    // Half a unit of slack covers the rounded 3413.3 of the landscape case.
    EXPECT_NEAR(canvas.ScreenSize().x, GetParam().canvasSize.x, 0.5f);
    EXPECT_NEAR(canvas.ScreenSize().y, GetParam().canvasSize.y, 0.5f);
    EXPECT_NEAR(canvas.ScaleFactor() * canvas.ScreenSize().x, GetParam().screen.x, 0.01f);
}

// The scale is the smaller of width / 1080 and height / 1920. For 1280×720 these are 1.185 and
// 0.375, so 0.375 is used and the canvas is 1280 / 0.375 = 3413.3 units wide. For 720×1600 the
// width decides: 0.667, and 1600 / 0.667 = 2400.
INSTANTIATE_TEST_SUITE_P(Screens, CanvasMatchByAspect,
                         ::testing::Values(AspectCase{"Reference", {1080, 1920}, {1080, 1920}},
                                           AspectCase{"HalfReference", {540, 960}, {1080, 1920}},
                                           AspectCase{"TallPhone", {720, 1600}, {1080, 2400}},
                                           AspectCase{"Landscape", {1280, 720}, {3413.3f, 1920}},
                                           AspectCase{"SquareWindow", {800, 800}, {1920, 1920}}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
