/*
 * Builds a map selector over a paged scroll view and checks the pages it makes from a list of
 * worlds. GenerateMapPreviews creates and marks the pages at once, but the move to the saved
 * world, and the event that reports it, come with the next frame. The tests therefore run a frame
 * before reading the pager or expecting a reported world.
 */
#include "game/menu/MapSelectorUI.h"

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/PagedScrollView.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <vector>

using namespace game;

namespace {

// Distance from one page to the next. It exceeds the template's width of 800, which leaves 100
// between neighbours.
constexpr float STEP = 900.0f;

// The builder receives a root object and must fill in the three links of the preview itself. The
// lock and complete marks are child objects, so each can be switched on or off apart from the
// page.
engine::Prefab<MapPreview> PageTemplate() {
    return {"Page", [](engine::GameObject& root) -> MapPreview& {
                engine::Scene& scene = root.GetEngine().GetScene();
                auto& rect = root.AddComponent<engine::RectTransform>();
                rect.SetSizeDelta({800.0f, 500.0f});
                auto& preview = root.AddComponent<MapPreview>();
                preview.previewImage = &root.AddComponent<engine::Image>();
                preview.lockImage = &scene.CreateObject("Lock", &root.GetTransform());
                preview.completeImage = &scene.CreateObject("Complete", &root.GetTransform());
                return preview;
            }};
}

std::vector<content::WorldConfig> Worlds(int count) {
    std::vector<content::WorldConfig> worlds(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        worlds[static_cast<size_t>(i)].worldIconPreview = "map_" + std::to_string(i);
    return worlds;
}

class MapSelectorUITest : public testing::Test {
  protected:
    MapSelectorUITest() {
        engine::Scene& scene = engine.GetScene();
        auto& view = engine::RectTransform::Create(scene, "Map");
        view.SetSizeDelta({1080.0f, 500.0f});
        pager = &view.Object().AddComponent<engine::PagedScrollView>();
        pages = &engine::RectTransform::Create(scene, "Pages", view);
        pager->SetContent(pages);
        pager->SetPageStep(STEP);
        map = &view.Object().AddComponent<MapSelectorUI>();
        map->mapsContainer = pages;
        map->mapPreviewPrefab = PageTemplate();
        map->scrollSnap = pager;
        map->onMapSelected.AddListener([this](int world) { selected.push_back(world); });
    }

    engine::Engine engine;
    engine::PagedScrollView* pager = nullptr;
    engine::RectTransform* pages = nullptr;
    MapSelectorUI* map = nullptr;
    std::vector<int> selected;
};

} // namespace

TEST_F(MapSelectorUITest, FiveWorldsWithTheSavedWorldTwoMarkPassedAndLockedPagesAndShowPageTwoAfterTheFrame) {
    map->GenerateMapPreviews(Worlds(5), 2);
    ASSERT_EQ(map->Previews().size(), 5u);
    struct Marks {
        bool complete;
        bool lock;
    };
    // Worlds before the saved index 2 are complete, the saved one carries no mark, and those after
    // it are locked.
    const Marks expected[] = {{true, false}, {true, false}, {false, false}, {false, true}, {false, true}};
    for (size_t i = 0; i < 5; ++i) {
        const MapPreview& page = *map->Previews()[i];
        EXPECT_EQ(page.completeImage->ActiveSelf(), expected[i].complete) << "page " << i;
        EXPECT_EQ(page.lockImage->ActiveSelf(), expected[i].lock) << "page " << i;
        EXPECT_EQ(page.previewImage->Sprite(), "map_" + std::to_string(i));
    }
    EXPECT_TRUE(selected.empty()); // nothing moves before the frame ends
    engine.Frame(1.0f / 60.0f);
    EXPECT_EQ(pager->CurrentPage(), 2);
    // The content moves left by one step per page, so page 2 puts it at -1800.
    EXPECT_FLOAT_EQ(pages->AnchoredPosition().x, -2.0f * STEP);
    EXPECT_EQ(selected, std::vector<int>{2});
}

TEST_F(MapSelectorUITest, PagingToAnotherWorldRaisesItsIndexOnce) {
    map->GenerateMapPreviews(Worlds(3), 0);
    engine.Frame(1.0f / 60.0f);
    pager->GoToPage(1);
    for (int i = 0; i < 60; ++i)
        engine.Frame(1.0f / 60.0f);
    // The 0 comes from the frame after generation, although page 0 is also where the list begins;
    // the 1 must be raised once only over the sixty frames of scrolling.
    EXPECT_EQ(selected, (std::vector<int>{0, 1}));
}
