/*
 * Checks how pointer input finds its way to UI objects and in which order graphics are drawn.
 * Tests build canvases and boxes, feed the input with taps and drags, and compare a log of names
 * that the handlers write, so both the receiver and the order count. A press goes to the topmost
 * graphic under the pointer and from there up to an object that handles it, unless a group lets it
 * through. The drag tests use small cell and tile components that work together through drop and
 * end events. The last tests read the draw list itself.
 */
#include "engine/ui/UiSystem.h"

#include "UiTestScene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;
using uitest::MakeBox;
using uitest::MakeCanvas;
using uitest::Tap;

namespace {

using Log = std::vector<std::string>;

// The listener keeps its own copy of the name, which is often a temporary string, but refers to
// the log, so the log has to exist for as long as clicks can arrive.
Button& MakeButton(Engine& engine, RectTransform& parent, const std::string& name, glm::vec2 position,
                   glm::vec2 size, Log& log) {
    Button& button = MakeBox(engine, parent, name, position, size).Object().AddComponent<Button>();
    button.onClick.AddListener([&log, name] { log.push_back(name); });
    return button;
}

// Screen point of a canvas position on the default 1080×1920 screen (scale 1, centre 540, 960).
glm::vec2 At(float x, float y) {
    return {540.0f + x, 960.0f + y};
}

TEST(UiSystem, ClickGoesToTheTopmostRaycastTargetInDrawOrder) {
    Engine engine;
    Log log;
    // The sort order has to win over the order of creation, or the modal's tap would reach the
    // hidden button.
    RectTransform& front = MakeCanvas(engine, "front", 5); // made first, drawn last
    RectTransform& back = MakeCanvas(engine, "back", 0);
    // These two cover x -300..-100 and -250..-50, so -175 lies on both; the one made later is
    // drawn above.
    Button& first = MakeButton(engine, back, "first", {-200, 0}, {200, 200}, log);
    Button& second = MakeButton(engine, back, "second", {-150, 0}, {200, 200}, log);
    Button& parent = MakeButton(engine, back, "parent", {200, 0}, {200, 200}, log);
    MakeBox(engine, *parent.GetComponent<RectTransform>(), "icon", {0, 0}, {50, 50}); // no handler of its own
    MakeButton(engine, back, "hidden", {0, 500}, {200, 200}, log);
    MakeButton(engine, front, "modal", {0, 500}, {200, 200}, log);

    Tap(engine, At(-175, 0)); // where first and second overlap
    Tap(engine, At(200, 10)); // on the icon: bubbles to its button
    Tap(engine, At(0, 500));  // the higher sort order wins
    Tap(engine, At(0, -600)); // nothing there
    EXPECT_EQ(log, (Log{"second", "parent", "modal"}));

    log.clear();
    // With the second button inactive the tap falls to the first. Once that one's image stops
    // being a raycast target the next tap finds nothing, which leaves a single entry.
    second.Object().SetActive(false);
    Tap(engine, At(-175, 0));
    first.Object().GetComponent<Image>()->SetRaycastTarget(false);
    Tap(engine, At(-175, 0));
    EXPECT_EQ(log, (Log{"first"}));
}

TEST(UiSystem, ClickNeedsPressAndReleaseOnTheSameInteractableButton) {
    Engine engine;
    Log log;
    RectTransform& canvas = MakeCanvas(engine);
    Button& outer = MakeButton(engine, canvas, "outer", {0, 0}, {600, 600}, log);
    Button& inner =
        MakeButton(engine, *outer.GetComponent<RectTransform>(), "inner", {0, 0}, {200, 200}, log);
    Button& other = MakeButton(engine, canvas, "other", {0, 500}, {200, 200}, log);

    // Catching the pointer and acting on it are separate: a disabled button still shields the
    // outer one beneath it.
    inner.SetInteractable(false);
    Tap(engine, At(0, 0)); // the disabled inner button takes the click and does nothing with it
    inner.SetInteractable(true);
    // The group sits on the outer button's object and reaches down to the inner one, whose own
    // flag is on again.
    outer.Object().AddComponent<CanvasGroup>().SetInteractable(false);
    Tap(engine, At(0, 0)); // a group above it switches it off too
    outer.Object().GetComponent<CanvasGroup>()->SetInteractable(true);
    EXPECT_TRUE(log.empty());

    // Press and release are sent in separate frames, with the release over another button. Neither
    // may count it as a click: one lacks the release, the other the press.
    engine.GetInput().PressPointer(At(0, 0));
    engine.Frame(uitest::FRAME);
    engine.GetInput().ReleasePointer(At(0, 500)); // slid off onto another button
    engine.Frame(uitest::FRAME);
    EXPECT_TRUE(log.empty());

    // Turning the component off keeps that button from clicking, while the inner one still works
    // after all the switching. The outer button ends at y 300, so a tap at 500 cannot reach it.
    other.SetEnabled(false);
    Tap(engine, At(0, 500));
    Tap(engine, At(0, 0));
    EXPECT_EQ(log, (Log{"inner"}));
}

TEST(UiSystem, AHeldButtonIsThePressedObjectUntilReleased) {
    Engine engine;
    Log log;
    RectTransform& canvas = MakeCanvas(engine);
    Button& button = MakeButton(engine, canvas, "button", {0, 0}, {200, 200}, log);
    // Null stands for nothing being held, both before the press and after the release.
    EXPECT_EQ(engine.Ui().PressedObject(), nullptr);
    engine.GetInput().PressPointer(At(0, 0));
    engine.Frame(uitest::FRAME);
    EXPECT_EQ(engine.Ui().PressedObject(), &button.Object()) << "drawn pressed while held";
    engine.GetInput().ReleasePointer(At(0, 0));
    engine.Frame(uitest::FRAME);
    EXPECT_EQ(engine.Ui().PressedObject(), nullptr);
    EXPECT_EQ(log, (Log{"button"}));
}

class GroupBlocking : public ::testing::TestWithParam<bool> {};

// The group sits on the overlay but applies to the decoration inside it as well, which is the
// topmost graphic at the centre. When blocking, the tap ends there without a handler and the log
// stays empty; otherwise both graphics are skipped and the button below gets it.
TEST_P(GroupBlocking, PointerStopsAtAGroupThatBlocksAndPassesOneThatDoesNot) {
    const bool blocks = GetParam();
    Engine engine;
    Log log;
    RectTransform& canvas = MakeCanvas(engine);
    MakeButton(engine, canvas, "below", {0, 0}, {200, 200}, log);
    RectTransform& overlay = MakeBox(engine, canvas, "overlay", {0, 0}, {1080, 1920});
    MakeBox(engine, overlay, "decoration", {0, 0}, {300, 300});
    overlay.Object().AddComponent<CanvasGroup>().SetBlocksRaycasts(blocks);

    Tap(engine, At(0, 0));
    EXPECT_EQ(log, blocks ? Log{} : Log{"below"});
    EXPECT_EQ(engine.Ui().Raycast(At(0, 0))->Object().Name(), blocks ? "decoration" : "below");
}

INSTANTIATE_TEST_SUITE_P(BlocksOrNot, GroupBlocking, ::testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "Blocking" : "PassingThrough");
});

// Takes a dropped object as its child. The false keeps the tile's local position, so right after
// the drop it is still offset by the distance it was dragged; the tile's own OnEndDrag, which
// comes later, moves it to the centre.
struct Cell : Component, DropHandler {
    Log* log = nullptr;
    void OnDrop(PointerEventData& data) override {
        log->push_back(Object().Name() + ".drop " + (data.dragged ? data.dragged->Name() : "-"));
        // A cell takes the tile the way the merge grid does: as its child, at its centre.
        data.dragged->GetTransform().SetParent(&GetTransform(), false);
    }
};

// A draggable tile: click-through and half transparent while dragged, back at its cell's
// centre when the drag ends; it also takes drops (a tile dropped onto a tile).
struct Tile : Component, BeginDragHandler, DragHandler, EndDragHandler, DropHandler, PointerClickHandler {
    Log* log = nullptr;
    // Noted during the drag because OnEndDrag resets the position before a test can look at it.
    glm::vec2 positionAtLastDrag{0.0f};
    // The tile is drawn within its cell's turn, so it is the cell that has to move to the end.
    // Blocking goes off so that the release finds what lies under the tile; otherwise the tile
    // would be in its own way.
    void OnBeginDrag(PointerEventData&) override {
        log->push_back(Object().Name() + ".begin");
        GetTransform().Parent()->SetAsLastSibling(); // draw above the neighbouring cells
        GetComponent<CanvasGroup>()->SetBlocksRaycasts(false);
        GetComponent<CanvasGroup>()->SetAlpha(0.6f);
    }
    // The delta comes in screen pixels and the anchored position is in canvas units: at scale 0.5
    // a move of 10 pixels is 20 units. Without the division the tile would lag behind the pointer.
    void OnDrag(PointerEventData& data) override {
        RectTransform& rect = *GetComponent<RectTransform>();
        const float scale = rect.RootCanvas()->ScaleFactor();
        rect.SetAnchoredPosition(rect.AnchoredPosition() + data.delta / scale);
        positionAtLastDrag = glm::vec2(GetTransform().Position());
    }
    // Runs after any drop, so zero means the centre of whichever cell is now the parent: the new
    // one, or the old one if nobody took the tile. Blocking must come back on, or the tile could
    // not be picked up again.
    void OnEndDrag(PointerEventData&) override {
        log->push_back(Object().Name() + ".end");
        GetTransform().SetLocalPosition(glm::vec3(0.0f));
        GetComponent<CanvasGroup>()->SetBlocksRaycasts(true);
        GetComponent<CanvasGroup>()->SetAlpha(1.0f);
    }
    // Only notes the drop. As the dragged tile keeps its parent, it returns to the cell it came
    // from.
    void OnDrop(PointerEventData& data) override {
        log->push_back(Object().Name() + ".drop " + data.dragged->Name());
    }
    void OnPointerClick(PointerEventData&) override { log->push_back(Object().Name() + ".click"); }
};

// Three cells in a row with a tile in the first and third. The middle one stays empty, so a test
// can choose between a free cell, a taken one and bare canvas.
class DragAndDrop : public ::testing::Test {
  protected:
    void SetUp() override {
        engine.GetInput().SetScreenSize({540.0f, 960.0f}); // 2 canvas units per pixel
        RectTransform& canvas = MakeCanvas(engine);
        cellA = &MakeBox(engine, canvas, "cellA", {-300, 0}, {200, 200});
        cellB = &MakeBox(engine, canvas, "cellB", {0, 0}, {200, 200});
        cellC = &MakeBox(engine, canvas, "cellC", {300, 0}, {200, 200});
        for (RectTransform* cell : {cellA, cellB, cellC})
            cell->Object().AddComponent<Cell>().log = &log;
        tileA = &MakeTile(*cellA, "tileA");
        MakeTile(*cellC, "tileC");
    }
    // The tile's handlers use the group without checking for it, so it is added here along with
    // the tile.
    Tile& MakeTile(RectTransform& cell, const std::string& name) {
        RectTransform& rect = MakeBox(engine, cell, name, {0, 0}, {160, 160});
        rect.Object().AddComponent<CanvasGroup>();
        Tile& tile = rect.Object().AddComponent<Tile>();
        tile.log = &log;
        return tile;
    }
    // Turns a canvas x into a screen point at mid height: -300, 0 and 300 become 120, 270 and 420.
    // A cell is 100 pixels wide, so the three do not touch.
    static glm::vec2 Pixel(float canvasX) { return {270.0f + canvasX / 2.0f, 480.0f}; }

    Engine engine;
    Log log;
    RectTransform* cellA = nullptr;
    RectTransform* cellB = nullptr;
    RectTransform* cellC = nullptr;
    Tile* tileA = nullptr;
};

// The order in the log matters: the drop is handled before the end of the drag, which is why the
// tile already has its new parent when it centres itself.
TEST_F(DragAndDrop, DropReachesTheCellUnderAClickThroughTile) {
    uitest::DragTo(engine, Pixel(-300), Pixel(0));
    EXPECT_EQ(log, (Log{"tileA.begin", "cellB.drop tileA", "tileA.end"}));
    EXPECT_EQ(tileA->positionAtLastDrag, Pixel(0)); // the tile followed the pointer exactly
    EXPECT_EQ(tileA->GetTransform().Parent(), &cellB->GetTransform());
    EXPECT_EQ(glm::vec2(tileA->GetTransform().Position()), Pixel(0));
}

// The drop goes to the first object that handles it, here the tile in the third cell. It is not
// passed on to the cell around it, which would otherwise have taken the dragged tile.
TEST_F(DragAndDrop, DropOnATileGoesToTheTileAndNowhereElse) {
    uitest::DragTo(engine, Pixel(-300), Pixel(300));
    EXPECT_EQ(log, (Log{"tileA.begin", "tileC.drop tileA", "tileA.end"}));
    EXPECT_EQ(tileA->GetTransform().Parent(), &cellA->GetTransform()); // snapped back home
    EXPECT_EQ(glm::vec2(tileA->GetTransform().Position()), Pixel(-300));
}

TEST_F(DragAndDrop, ReleaseOverNothingOnlyEndsTheDragAndASmallMoveIsStillAClick) {
    uitest::DragTo(engine, Pixel(-300), Pixel(-300) + glm::vec2(0.0f, 300.0f));
    EXPECT_EQ(log, (Log{"tileA.begin", "tileA.end"}));
    // The second gesture reuses the same tile, so it also shows that the first one left it able to
    // catch the pointer.
    log.clear();
    uitest::DragTo(engine, Pixel(-300), Pixel(-300) + glm::vec2(6.0f, 0.0f)); // under the 10 px threshold
    EXPECT_EQ(log, (Log{"tileA.click"}));
}

// Narrows the catching area to a circle of radius 100 around the local origin; comparing squares
// avoids a root.
struct RoundImage : Image {
    bool HitTest(glm::vec2, glm::vec2 local) const override {
        return glm::dot(local, local) <= 100.0f * 100.0f;
    }
};

TEST(UiSystem, CustomHitAreaDecidesWhatTheGraphicCatches) {
    Engine engine;
    Log log;
    RectTransform& canvas = MakeCanvas(engine);
    MakeButton(engine, canvas, "below", {0, 0}, {400, 400}, log);
    RectTransform& wheel = RectTransform::Create(engine.GetScene(), "wheel", canvas);
    wheel.SetSizeDelta({200, 200});
    wheel.Object().AddComponent<RoundImage>();
    wheel.Object().AddComponent<Button>().onClick.AddListener([&log] { log.push_back("wheel"); });

    // 60² + 60² = 7200 is within 100² = 10000, while 90² + 90² = 16200 is not. The second point
    // still lies inside the wheel's 200×200 rect, so only the custom test lets it through to the
    // button below.
    Tap(engine, At(60, 60)); // inside the circle
    Tap(engine, At(90, 90)); // in the square's corner, outside the circle
    EXPECT_EQ(log, (Log{"wheel", "below"}));
}

// A parent comes before its children and canvases go by sort order, so the popup is last although
// its canvas was made first. Inactive objects and disabled images leave no item.
TEST(UiSystem, DrawListWalksCanvasesAndHierarchyWithGroupAlpha) {
    Engine engine;
    engine.GetInput().SetScreenSize({540.0f, 960.0f});
    RectTransform& top = MakeCanvas(engine, "top", 1);
    RectTransform& bottom = MakeCanvas(engine, "bottom", 0);
    RectTransform& panel = MakeBox(engine, bottom, "panel", {0, 0}, {400, 200});
    panel.Object().AddComponent<CanvasGroup>().SetAlpha(0.5f);
    RectTransform& label = RectTransform::Create(engine.GetScene(), "label", panel);
    label.Object().AddComponent<Text>().SetColor({1.0f, 0.0f, 0.0f, 0.5f});
    RectTransform& inner = MakeBox(engine, panel, "inner", {0, 0}, {10, 10});
    inner.Object().AddComponent<CanvasGroup>().SetAlpha(0.5f);
    MakeBox(engine, panel, "off", {0, 0}, {10, 10}).Object().SetActive(false);
    MakeBox(engine, top, "popup", {0, 0}, {10, 10});
    RectTransform& hidden = MakeBox(engine, bottom, "disabled", {0, 0}, {10, 10});
    hidden.Object().GetComponent<Image>()->SetEnabled(false);

    std::vector<UiDrawItem> items;
    engine.Ui().CollectDrawList(items);
    std::vector<std::string> names;
    for (const UiDrawItem& item : items)
        names.push_back(item.graphic->Object().Name());
    EXPECT_EQ(names, (std::vector<std::string>{"panel", "label", "inner", "popup"}));
    // 200×100 pixels around the screen's centre (270, 480).
    EXPECT_EQ(items[0].corners[0], glm::vec3(170.0f, 430.0f, 0.0f)); // pixels: 400×200 units at half scale
    EXPECT_EQ(items[0].corners[2], glm::vec3(370.0f, 530.0f, 0.0f));
    EXPECT_FLOAT_EQ(items[0].unitScale, 0.5f);
    EXPECT_FLOAT_EQ(items[0].color.w, 0.5f);
    EXPECT_EQ(items[1].kind, GraphicKind::Text);
    // The text's own 0.5 times the panel group's 0.5. The inner box reaches the same 0.25 through
    // two nested groups.
    EXPECT_FLOAT_EQ(items[1].color.w, 0.25f);
    EXPECT_FLOAT_EQ(items[2].color.w, 0.25f);

    inner.GetTransform().SetAsFirstSibling(); // child order is draw order
    EXPECT_EQ(inner.GetTransform().SiblingIndex(), 0u);
    items.clear();
    engine.Ui().CollectDrawList(items);
    EXPECT_EQ(items[1].graphic->Object().Name(), "inner");
    // Last of three is index 2: the inactive child is not drawn but still counts as a sibling.
    inner.GetTransform().SetAsLastSibling();
    EXPECT_EQ(inner.GetTransform().SiblingIndex(), 2u);
}

} // namespace

namespace {

// The canvas mode to run the same tree in, with a name for the test.
struct CornersCase {
    const char* name;
    CanvasRenderMode mode;
};

class DrawListCorners : public testing::TestWithParam<CornersCase> {};

} // namespace

// The draw list works each rect's size out on its way down the tree: every element lands
// exactly where its own layout (WorldCorners, walking up) puts it, through stretched anchors,
// an object without a rect in between, and a canvas inside the canvas.
TEST_P(DrawListCorners, MatchEachRectsOwnLayout) {
    Engine engine;
    RectTransform& canvas = MakeCanvas(engine);
    canvas.Object().GetComponent<Canvas>()->SetRenderMode(GetParam().mode);
    canvas.SetSizeDelta({800, 600}); // the size of a world-space canvas
    // Offsets, partial anchors and an off-centre pivot give each level a rect of its own, so a
    // mistake on the way down cannot cancel out unnoticed.
    RectTransform& stretched = MakeBox(engine, canvas, "stretched", {10, -20}, {-100, -50});
    stretched.SetAnchors({0.1f, 0.2f}, {0.9f, 1.0f});
    stretched.SetPivot({0.0f, 1.0f});
    RectTransform& half = MakeBox(engine, stretched, "half", {5, 5}, {0, 0});
    half.SetAnchors({0.5f, 0.0f}, {1.0f, 0.5f});
    // Breaks the chain of rects: the child below it has a parent with a transform but no size to
    // stretch over.
    GameObject& plain = engine.GetScene().CreateObject("plain", &half.GetTransform());
    plain.GetTransform().SetLocalPosition({7.0f, 3.0f, 0.0f});
    RectTransform& underPlain = MakeBox(engine, half, "underPlain", {0, 0}, {30, 40});
    underPlain.GetTransform().SetParent(&plain.GetTransform(), false);
    underPlain.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f}); // stretched over a parent without a rect
    RectTransform& nested = MakeBox(engine, half, "nested", {-3, 2}, {20, 10});
    nested.Object().AddComponent<Canvas>();
    nested.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    MakeBox(engine, nested, "inNested", {1, 1}, {-4, -4}).SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});

    std::vector<UiDrawItem> items;
    engine.Ui().CollectDrawList(items);
    // The five boxes made above. The plain object and the canvases add no items of their own, and
    // a wrong count stops the test before the loop could pass over too few.
    ASSERT_EQ(items.size(), 5u);
    for (const UiDrawItem& item : items) {
        const RectTransform* rect = item.graphic->Rect();
        ASSERT_NE(rect, nullptr);
        // Compared without a tolerance, so both ways of working out the corners have to round
        // alike.
        EXPECT_EQ(item.corners, rect->WorldCorners()) << item.graphic->Object().Name();
    }
}

// The two modes get their size differently, from the screen or from the size delta, and the same
// tree must agree in both.
INSTANTIATE_TEST_SUITE_P(UiSystem, DrawListCorners,
                         testing::Values(CornersCase{"ScreenCanvas", CanvasRenderMode::ScreenSpaceOverlay},
                                         CornersCase{"WorldCanvas", CanvasRenderMode::WorldSpace}),
                         [](const auto& info) { return std::string(info.param.name); });
