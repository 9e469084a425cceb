/*
 * Drives a pager of three pages by code and by pointer, and checks where the pages end up and
 * which page changes get reported. The fixture builds the view, its content and a button on the
 * first page, and collects the reports and clicks that the tests compare. A drag only starts a
 * snap, so tests that release the pointer have to run frames before they look at the final place
 * or at the reports.
 */
#include "engine/ui/PagedScrollView.h"

#include "UiTestScene.h"
#include "engine/ui/Button.h"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

using namespace engine;

namespace {

using Reports = std::vector<std::pair<int, int>>;

class Pager : public ::testing::Test {
  protected:
    void SetUp() override {
        RectTransform& canvas = uitest::MakeCanvas(engine);
        RectTransform& viewRect = uitest::MakeBox(engine, canvas, "map", {0, 0}, {1000, 600});
        content = &RectTransform::Create(engine.GetScene(), "content", viewRect);
        for (int i = 0; i < 3; ++i) {
            RectTransform& page =
                uitest::MakeBox(engine, *content, "page" + std::to_string(i), {0, 0}, {800, 500});
            // An off-centre pivot would shift the page by half its size, 400 by 250 units, if the
            // layout placed pivots instead of centres.
            page.SetPivot({0.0f, 0.0f}); // laid out by its centre all the same
        }
        // The button sits in the middle of page 0, which is the screen's centre while that page is
        // shown, so a tap or a drag from Centre() begins on it.
        Button& start =
            uitest::MakeBox(engine,
                            *content->GetTransform().GetChild(0)->Object().GetComponent<RectTransform>(),
                            "start", {0, 0}, {200, 100})
                .Object()
                .AddComponent<Button>();
        start.onClick.AddListener([this] { ++clicks; });
        view = &viewRect.Object().AddComponent<PagedScrollView>();
        view->SetContent(content);
        // Listening starts before Setup, so a report raised by Setup itself would be caught too.
        view->onPageCentred.AddListener(
            [this](int page, int previous) { reports.emplace_back(page, previous); });
        view->Setup();
        engine.Frame(uitest::FRAME); // the view starts
    }
    void RunFrames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Frame(uitest::FRAME);
    }
    // Averages two opposite corners, which gives the centre whatever the page's pivot is.
    float PageCentreX(int i) const {
        const auto c = content->GetTransform()
                           .GetChild(static_cast<size_t>(i))
                           ->Object()
                           .GetComponent<RectTransform>()
                           ->WorldCorners();
        return (c[0].x + c[2].x) * 0.5f;
    }
    // The view's centre is at the screen's centre.
    static glm::vec2 Centre() { return {540.0f, 960.0f}; }

    Engine engine;
    RectTransform* content = nullptr;
    PagedScrollView* view = nullptr;
    // Pairs of page and previous page in the order raised; -1 stands for no page reported before.
    Reports reports;
    int clicks = 0;
};

// Neighbouring pages lie 1000 apart, the width of the view and not the 800 of a page, so their
// centres start at 540, 1540 and 2540.
TEST_F(Pager, SetupLaysPagesOutAndTheFirstGoToReportsOnce) {
    ASSERT_EQ(view->PageCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(PageCentreX(i), 540.0f + 1000.0f * static_cast<float>(i));
    EXPECT_TRUE(reports.empty()); // Setup shows page 0 without reporting it

    view->GoToPage(0, false);
    view->GoToPage(0, false);
    view->GoToPage(2, false);
    view->GoToPage(9, false); // clamped to the last page, which is already centred
    EXPECT_EQ(reports, (Reports{{0, -1}, {2, 0}}));
    EXPECT_FLOAT_EQ(PageCentreX(2), 540.0f);
}

TEST_F(Pager, ReleasingSnapsToTheNearestPageInRealTime) {
    engine.GetTime().SetTimeScale(0.0f); // paused game: the pager still moves
    // 600 of the 1000 units between pages is more than half way, so page 1 is nearest. It becomes
    // the current page on release, while its report waits until it is centred.
    uitest::DragTo(engine, Centre(), Centre() - glm::vec2(600.0f, 0.0f));
    EXPECT_TRUE(view->IsSnapping());
    EXPECT_EQ(view->CurrentPage(), 1);
    EXPECT_TRUE(reports.empty()); // not centred yet
    RunFrames(20);                // 0.33 s, longer than a snap
    EXPECT_FALSE(view->IsSnapping());
    EXPECT_FLOAT_EQ(PageCentreX(1), 540.0f);
    EXPECT_EQ(reports, (Reports{{1, -1}}));

    // 300 is less than half of 1000. Coming back to page 1 adds no report, because it was the last
    // page reported.
    uitest::DragTo(engine, Centre(), Centre() - glm::vec2(300.0f, 0.0f)); // not far enough: back to page 1
    RunFrames(20);
    EXPECT_FLOAT_EQ(PageCentreX(1), 540.0f);
    uitest::DragTo(engine, Centre(), Centre() + glm::vec2(5000.0f, 0.0f)); // far past the first page
    RunFrames(20);
    EXPECT_FLOAT_EQ(PageCentreX(0), 540.0f);
    EXPECT_EQ(reports, (Reports{{1, -1}, {0, 1}}));
}

TEST_F(Pager, ATapOnAPageButtonClicksButADragStartingThereDoesNot) {
    uitest::Tap(engine, Centre());
    EXPECT_EQ(clicks, 1);
    // The drag begins on the button yet still moves the view behind it to page 1, and the click
    // count stays as the tap left it.
    uitest::DragTo(engine, Centre(), Centre() - glm::vec2(600.0f, 0.0f));
    RunFrames(20);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(view->CurrentPage(), 1);
}

} // namespace
