/*
 * Checks how anchors, pivot, size delta and anchored position together place a rect in its parent,
 * and that sizes and positions stay right when something above the rect changes. The layout cases
 * run twice: once against expected corners and once to compare SetLayout with the four separate
 * setters. ReadLayout builds a chain of stretched rects and reads their sizes before a change is
 * made, so a remembered size that is not refreshed shows up as a wrong result. A last test resizes
 * a parent while a tween is running.
 */
#include "engine/ui/RectTransform.h"

#include "UiTestScene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiTweens.h"

#include <gtest/gtest.h>
#include <vector>

using namespace engine;

namespace {

// Compares each axis with a tolerance of 0.001, as the values have been through a transform and
// its inverse; the text says which check failed.
void ExpectNear(glm::vec2 actual, glm::vec2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

// One combination of layout inputs and the rect it should give. The name becomes part of the
// test's name, so it has to be unique in the suite.
struct LayoutCase {
    const char* name;
    glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    glm::vec2 expectedMin,
        expectedMax; // the child's rect in the parent's rect space (parent at 0..400 × 0..200)
};

// Both parameterised tests below use this fixture, so a layout case added to the list is run
// through each of them.
class RectLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(RectLayout, PlacesTheChildInsideTheParentRect) {
    const LayoutCase& c = GetParam();
    Engine engine;
    RectTransform& canvas = uitest::MakeCanvas(engine);
    // A parent with its pivot in the lower left, so its rect space is 0..400 × 0..200.
    RectTransform& parent = RectTransform::Create(engine.GetScene(), "parent", canvas);
    parent.SetPivot({0.0f, 0.0f});
    parent.SetSizeDelta({400.0f, 200.0f});
    // Moves the parent off the canvas's centre so that its space and the world differ. Its lower
    // left lands at (540 - 300, 960 + 100) = (240, 1060), and the corners have to go through the
    // inverse transform before they are compared.
    parent.SetAnchoredPosition({-300.0f, 100.0f});
    RectTransform& child = RectTransform::Create(engine.GetScene(), "child", parent);
    child.SetAnchors(c.anchorMin, c.anchorMax);
    child.SetPivot(c.pivot);
    child.SetSizeDelta(c.sizeDelta);
    child.SetAnchoredPosition(c.anchoredPosition);

    const auto corners = child.WorldCorners();
    const Transform& p = parent.GetTransform();
    ExpectNear(glm::vec2(p.InverseTransformPoint(corners[0])), c.expectedMin, "lower left");
    ExpectNear(glm::vec2(p.InverseTransformPoint(corners[2])), c.expectedMax, "upper right");
    // Reading back has to undo the anchor and pivot arithmetic that went into placing the child.
    ExpectNear(child.AnchoredPosition(), c.anchoredPosition, "anchored position reads back");
    ExpectNear(child.Size(), c.expectedMax - c.expectedMin, "size");
}

// The one-step layout a builder uses for a new element comes out exactly as the four setters
// do, to the bit (pictures and replays depend on it), also for a rect that has a child rect
// already, which must keep its anchoring.
TEST_P(RectLayout, TheOneStepLayoutGivesWhatTheFourSettersGive) {
    const LayoutCase& c = GetParam();
    // A fresh engine for each round keeps the two runs apart; the second round adds a child to
    // both rects before they are laid out.
    for (const bool withChild : {false, true}) {
        Engine engine;
        RectTransform& canvas = uitest::MakeCanvas(engine);
        RectTransform& parent = RectTransform::Create(engine.GetScene(), "parent", canvas);
        parent.SetPivot({0.0f, 0.0f});
        parent.SetSizeDelta({400.0f, 200.0f});
        // Fractions such as 0.3 and 0.7 have no exact binary form, so a different order of
        // additions would show up in the last bits.
        parent.SetAnchoredPosition({-300.3f, 100.7f});
        RectTransform& stepwise = RectTransform::Create(engine.GetScene(), "stepwise", parent);
        RectTransform& atOnce = RectTransform::Create(engine.GetScene(), "atOnce", parent);
        std::vector<RectTransform*> children;
        if (withChild)
            for (RectTransform* rect : {&stepwise, &atOnce}) {
                RectTransform& child = RectTransform::Create(engine.GetScene(), "child", *rect);
                // Anchored along the parent's whole right side, the child depends on the parent's
                // width for its place and on its height for its size, so both must be brought up
                // to date.
                child.SetAnchors({1.0f, 0.0f}, {1.0f, 1.0f});
                child.SetAnchoredPosition({-7.1f, 3.3f});
                children.push_back(&child);
            }
        stepwise.SetAnchors(c.anchorMin, c.anchorMax);
        stepwise.SetPivot(c.pivot);
        stepwise.SetSizeDelta(c.sizeDelta);
        stepwise.SetAnchoredPosition(c.anchoredPosition);
        atOnce.SetLayout(c.anchorMin, c.anchorMax, c.pivot, c.sizeDelta, c.anchoredPosition);

        // Exact comparison on purpose, without a tolerance: the two ways must round alike.
        EXPECT_EQ(atOnce.GetTransform().LocalPosition(), stepwise.GetTransform().LocalPosition()) << withChild;
        EXPECT_EQ(atOnce.Size(), stepwise.Size()) << withChild;
        EXPECT_EQ(atOnce.Pivot(), stepwise.Pivot()) << withChild;
        if (withChild) {
            // Index 0 hangs under the stepwise rect and index 1 under the one laid out at once.
            EXPECT_EQ(children[1]->GetTransform().LocalPosition(), children[0]->GetTransform().LocalPosition());
            EXPECT_EQ(children[1]->Size(), children[0]->Size());
        }
    }
}

// The size is the span between the anchors plus the size delta. With stretchWithPadding the span
// is 400×200 and the delta (-20, -40) leaves 380×160, centred at 10..390 by 20..180. With
// upperLeftCorner the span is zero, so the size is 60×40; the anchor point (0, 200) plus (10, -10)
// puts the upper left pivot at (10, 190), and the rect reaches down to 150.
INSTANTIATE_TEST_SUITE_P(
    AnchorsAndPivots, RectLayout,
    ::testing::Values(
        LayoutCase{
            "centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {150, 75}, {250, 125}},
        LayoutCase{"offsetFromCentre",
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {20, -10},
                   {100, 50},
                   {170, 65},
                   {270, 115}},
        LayoutCase{"upperLeftCorner", {0, 1}, {0, 1}, {0, 1}, {10, -10}, {60, 40}, {10, 150}, {70, 190}},
        LayoutCase{
            "rightEdgePivotRight", {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {0, 0}, {80, 20}, {320, 90}, {400, 110}},
        LayoutCase{
            "stretchWithPadding", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {10, 20}, {390, 180}},
        LayoutCase{"stretchAcrossTheBottom", {0, 0}, {1, 0}, {0.5f, 0}, {0, 5}, {0, 30}, {0, 5}, {400, 35}}),
    [](const auto& info) { return std::string(info.param.name); });

// Local positions are measured from the panel's centre. At 600×300 the upper right corner is at
// (300, 150), and 10 in from each side gives (290, 140); before the resize it was (190, 90). No
// frame runs in between, so the values are right as soon as they are read.
TEST(RectTransform, ChildrenKeepTheirAnchoringWhenTheParentResizes) {
    Engine engine;
    RectTransform& canvas = uitest::MakeCanvas(engine);
    RectTransform& panel = RectTransform::Create(engine.GetScene(), "panel", canvas);
    panel.SetSizeDelta({400.0f, 200.0f});
    RectTransform& badge = RectTransform::Create(engine.GetScene(), "badge", panel);
    badge.SetAnchors({1, 1}, {1, 1});
    badge.SetSizeDelta({20.0f, 20.0f});
    badge.SetAnchoredPosition({-10.0f, -10.0f});
    RectTransform& fill = RectTransform::Create(engine.GetScene(), "fill", panel);
    fill.SetAnchors({0, 0}, {1, 1});
    fill.SetSizeDelta({0.0f, 0.0f});

    panel.SetSizeDelta({600.0f, 300.0f});
    EXPECT_EQ(badge.AnchoredPosition(), glm::vec2(-10.0f, -10.0f));
    EXPECT_EQ(glm::vec2(badge.GetTransform().LocalPosition()),
              glm::vec2(290.0f, 140.0f)); // still in the corner
    EXPECT_EQ(fill.Size(), glm::vec2(600.0f, 300.0f));
}

TEST(RectTransform, TransformAndAnchoredPositionAreTwoViewsOfOnePlace) {
    Engine engine;
    RectTransform& canvas = uitest::MakeCanvas(engine);
    RectTransform& cellA = uitest::MakeBox(engine, canvas, "cellA", {-200, 0}, {100, 100});
    RectTransform& cellB = uitest::MakeBox(engine, canvas, "cellB", {200, 0}, {100, 100});
    RectTransform& tile = uitest::MakeBox(engine, cellA, "tile", {0, 0}, {80, 80});
    tile.SetAnchoredPosition({30, 40});
    EXPECT_EQ(glm::vec2(tile.GetTransform().Position()), glm::vec2(540 - 200 + 30, 960 + 40));

    // Re-parented keeping its world place: the anchored position is now measured from cell B.
    tile.GetTransform().SetParent(&cellB.GetTransform(), true);
    // The tile stays at world x 370 while cell B is at 740, hence 370 - 740 = -370.
    EXPECT_NEAR(tile.AnchoredPosition().x, -370.0f, 1e-3f);
    // Snapping home the way a dropped tile does: local position zero is the cell's centre.
    tile.GetTransform().SetLocalPosition(glm::vec3(0.0f));
    // Writing the transform must show in the anchored position as well. Zero matches zero here
    // because the cell's pivot and the tile's anchors are both at the cell's centre.
    EXPECT_EQ(tile.AnchoredPosition(), glm::vec2(0.0f));
    EXPECT_EQ(glm::vec2(tile.GetTransform().Position()), glm::vec2(740, 960));
}


// A layout whose sizes have all been read once, so that every later read must notice what
// changed since: a panel stretched along the canvas's height, a fill stretched inside it and
// an inner rect stretched inside the fill, and a second panel to move things to.
struct ReadLayout {
    Engine engine;
    RectTransform* canvas;
    RectTransform* panel;
    RectTransform* fill;
    RectTransform* inner;
    RectTransform* other;

    ReadLayout() {
        engine.GetInput().SetScreenSize({1080.0f, 1920.0f});
        canvas = &uitest::MakeCanvas(engine);
        panel = &RectTransform::Create(engine.GetScene(), "panel", *canvas);
        panel->SetAnchors({0.5f, 0.0f}, {0.5f, 1.0f});
        // The anchors span the canvas's height of 1920, so the delta of -1720 leaves 200. Width
        // has no span, so 400 is the width itself.
        panel->SetSizeDelta({400.0f, -1720.0f}); // 400 × 200
        fill = &Stretched("fill", *panel, -20.0f);
        inner = &Stretched("inner", *fill, -10.0f);
        other = &RectTransform::Create(engine.GetScene(), "other", *canvas);
        other->SetSizeDelta({600.0f, 300.0f});
        // The innermost rect is read first, which needs the sizes of the rects above it. These
        // reads are what the later tests rely on: without them there would be no earlier size that
        // could have gone stale.
        EXPECT_EQ(inner->Size(), glm::vec2(370.0f, 170.0f));
        EXPECT_EQ(fill->Size(), glm::vec2(380.0f, 180.0f));
    }
    // Stretches a rect over its parent. The padding is the total change per axis and is split
    // between both sides: -20 leaves a gap of 10 on each.
    RectTransform& Stretched(const char* name, RectTransform& parent, float padding) {
        RectTransform& rect = RectTransform::Create(engine.GetScene(), name, parent);
        rect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
        rect.SetSizeDelta({padding, padding});
        return rect;
    }
};

// A change made after the sizes were read, and the size the inner rect must then have. The change
// is a plain function pointer, so a lambda used here cannot capture and has to reach what it needs
// through the layout.
struct LaterChange {
    const char* name;
    void (*change)(ReadLayout&);
    glm::vec2 innerSize;
};

class SizesReadBefore : public ::testing::TestWithParam<LaterChange> {};

TEST_P(SizesReadBefore, FollowTheChange) {
    ReadLayout layout;
    GetParam().change(layout);
    EXPECT_EQ(layout.inner->Size(), GetParam().innerSize);
    // The inner rect is still placed in the middle of whatever it now lies in.
    const Transform& parent = *layout.inner->GetTransform().Parent();
    const auto corners = layout.inner->WorldCorners();
    const glm::vec2 middle = glm::vec2(parent.InverseTransformPoint((corners[0] + corners[2]) * 0.5f));
    // The parent's rect is given relative to its pivot, so its middle is compared in the parent's
    // own space, like the corners above.
    const UiRect parentRect = layout.inner->ParentRect()->Rect();
    EXPECT_NEAR(middle.x, (parentRect.min.x + parentRect.max.x) * 0.5f, 1e-3f);
    EXPECT_NEAR(middle.y, (parentRect.min.y + parentRect.max.y) * 0.5f, 1e-3f);
}

// Each expected size follows the chain down, less 20 for the fill and 10 for the inner rect.
// Resized to 500×300 the panel gives 470×270. With point anchors its height is the bare delta,
// -1720, and the inner rect gets -1750, since sizes are not cut off at zero. On the taller screen
// 2400 - 1720 - 30 = 650. Moved straight under the other panel, the inner rect loses just its own
// 10 and is 590×290.
INSTANTIATE_TEST_SUITE_P(
    Caches, SizesReadBefore,
    ::testing::Values(
        LaterChange{"grandparentResized", [](ReadLayout& l) { l.panel->SetSizeDelta({500.0f, -1620.0f}); },
                    {470.0f, 270.0f}},
        LaterChange{"grandparentAnchorsChanged",
                    [](ReadLayout& l) { l.panel->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f}); },
                    {370.0f, -1750.0f}},
        LaterChange{"parentMovedToAnotherParent",
                    [](ReadLayout& l) { l.fill->GetTransform().SetParent(&l.other->GetTransform(), false); },
                    {570.0f, 270.0f}},
        LaterChange{"movedToAnotherParent",
                    [](ReadLayout& l) { l.inner->GetTransform().SetParent(&l.other->GetTransform(), true); },
                    {590.0f, 290.0f}},
        // Read straight after, before any frame: the query itself lays the canvas out again.
        LaterChange{"screenMadeTaller",
                    [](ReadLayout& l) { l.engine.GetInput().SetScreenSize({1080.0f, 2400.0f}); },
                    {370.0f, 650.0f}},
        LaterChange{"parentPaddingChanged", [](ReadLayout& l) { l.fill->SetSizeDelta({0.0f, 0.0f}); },
                    {390.0f, 190.0f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RectTransform, AnAnimatedRectFollowsItsParentResizedMidway) {
    ReadLayout layout;
    RectTransform& badge = RectTransform::Create(layout.engine.GetScene(), "badge", *layout.fill);
    badge.SetAnchors({1.0f, 0.5f}, {1.0f, 0.5f});
    badge.SetSizeDelta({20.0f, 20.0f});
    // The tween must drive the anchored position and leave the local one to the layout. A local
    // target fixed at the start would be 190 - 30 = 160 and would miss the resized edge.
    UiTweens::AnchoredPosition(badge, {-30.0f, 0.0f}, 1.0f).SetEase(Ease::Linear);
    // Five frames of 0.25 s make 1.25 s, enough to carry the one-second tween past its end.
    for (int frame = 0; frame < 5; ++frame) {
        if (frame == 2) layout.panel->SetSizeDelta({600.0f, -1720.0f}); // the fill grows from 380 to 580 wide
        layout.engine.Frame(0.25f);
    }
    EXPECT_EQ(badge.AnchoredPosition(), glm::vec2(-30.0f, 0.0f));
    // The fill's right edge is at 290 from its centre: the badge ends 30 in from it.
    EXPECT_EQ(glm::vec2(badge.GetTransform().LocalPosition()), glm::vec2(260.0f, 0.0f));
}

} // namespace
