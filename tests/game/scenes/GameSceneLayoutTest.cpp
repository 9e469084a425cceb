// The screens of "GameScene" at phone and desktop window sizes, checked from the UI model:
// every element stays on the screen and the elements of one screen do not overlap.
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/BattleManager.h"
#include "game/battle/PauseMenu.h"
#include "game/tutorial/TutorialManager.h"
#include "game/menu/SettingsMenu.h"
#include "game/meta/WeaponCardData.h"
#include "game/meta/WeaponUpgradesMenu.h"
#include "tests/game/GameFixture.h"
#include "tests/game/scenes/ScreenBox.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace game;

namespace {

using screens::Box;
using screens::WindowSize;

/// Screen pixels covered by an element and everything active below it.
Box Bounds(const engine::Transform& t) {
    Box box;
    if (!t.Object().ActiveInHierarchy()) return box;
    if (const auto* rect = t.Object().GetComponent<engine::RectTransform>())
        for (const glm::vec3& corner : rect->WorldCorners())
            box.Add(glm::vec2(corner));
    for (const engine::Transform* child : t.Children()) {
        const Box c = Bounds(*child);
        if (!c.Empty()) {
            box.Add(c.min);
            box.Add(c.max);
        }
    }
    return box;
}

class GameSceneLayout : public ::testing::TestWithParam<WindowSize> {
  protected:
    void SetUp() override {
        game.engine.GetInput().SetScreenSize(GetParam().size);
        game.StartGame(); // the first start goes straight into a run
        for (int i = 0; i < 3; ++i)
            game.Frame();
    }

    /// The active elements directly below a canvas (or a panel), except those named in
    /// `backdrops`, which cover the screen on purpose: all on screen, none overlapping.
    void ExpectTidy(const char* parentName, std::initializer_list<std::string> backdrops = {}) {
        SCOPED_TRACE(parentName);
        engine::GameObject* parent = game.engine.GetScene().Find(parentName);
        ASSERT_NE(parent, nullptr);
        ASSERT_TRUE(parent->ActiveInHierarchy());
        const glm::vec2 screen = GetParam().size;
        std::vector<std::pair<std::string, Box>> elements;
        for (const engine::Transform* child : parent->GetTransform().Children()) {
            const std::string& name = child->Object().Name();
            const Box box = Bounds(*child);
            if (box.Empty() || std::find(backdrops.begin(), backdrops.end(), name) != backdrops.end())
                continue;
            EXPECT_TRUE(box.min.x >= -0.5f && box.min.y >= -0.5f && box.max.x <= screen.x + 0.5f &&
                        box.max.y <= screen.y + 0.5f)
                << name << " leaves the screen: (" << box.min.x << ", " << box.min.y << ") to (" << box.max.x
                << ", " << box.max.y << ")";
            for (const auto& [other, otherBox] : elements)
                EXPECT_FALSE(box.Overlaps(otherBox)) << name << " overlaps " << other;
            elements.emplace_back(name, box);
        }
        EXPECT_GE(elements.size(), 1u);
    }

    /// No active element directly below the screen, but its backdrops, lies under the main
    /// menu's tab bar, which is drawn over the screens.
    void ExpectClearOfTabBar(const char* screenName, std::initializer_list<std::string> backdrops = {}) {
        SCOPED_TRACE(screenName);
        engine::GameObject* screen = game.engine.GetScene().Find(screenName);
        engine::GameObject* bar = game.engine.GetScene().Find("BottomPanel");
        ASSERT_NE(screen, nullptr);
        ASSERT_NE(bar, nullptr);
        const Box barBox = Bounds(bar->GetTransform());
        ASSERT_FALSE(barBox.Empty());
        for (const engine::Transform* child : screen->GetTransform().Children()) {
            const std::string& name = child->Object().Name();
            if (std::find(backdrops.begin(), backdrops.end(), name) != backdrops.end()) continue;
            EXPECT_FALSE(Bounds(*child).Overlaps(barBox)) << name << " lies under the tab bar";
        }
    }

    GameFixture game;
};

TEST_P(GameSceneLayout, TheBattleScreenAndItsPauseMenuFit) {
    ExpectTidy("BattleCanvas");
    auto* pause = game.engine.GetScene().FindObjectOfType<PauseMenu>();
    ASSERT_NE(pause, nullptr);
    pause->Show();
    game.Frame();
    ExpectTidy("PauseMenu");
    ExpectTidy("PausePanel");
}

TEST_P(GameSceneLayout, TheEndMenuAndTheMenusFit) {
    G::I->battleManager->Win();
    for (int i = 0; i < 200; ++i) {
        game.Frame();
        game.TakeFirstCard(); // the first offer comes before the end menu
    }
    ExpectTidy("EndMenu", {"Background"});
    ExpectTidy("Panel");
    G::I->battleManager->RestartScene(); // the second start shows the menus
    for (int i = 0; i < 3; ++i)
        game.Frame();
    // Each tab's screen covers the menus on purpose; what it holds is checked on its own.
    ExpectTidy("MetaCanvas", {"BattleScreen", "DrillScreen", "WeaponsScreen"});
    // The map's neighbouring pages wait beside the screen; the map's own frame is on it.
    ExpectTidy("BattleScreen", {"WorldMap"});
    const glm::vec2 screen = GetParam().size;
    const auto* map = game.engine.GetScene().Find("WorldMap")->GetComponent<engine::RectTransform>();
    for (const glm::vec3& corner : map->WorldCorners())
        EXPECT_TRUE(corner.x >= -0.5f && corner.y >= -0.5f && corner.x <= screen.x + 0.5f &&
                    corner.y <= screen.y + 0.5f)
            << "the map leaves the screen at (" << corner.x << ", " << corner.y << ")";
    // The settings screen is the same from the menus and from the pause menu.
    game.engine.GetScene().FindObjectOfType<SettingsMenu>()->Show();
    ExpectTidy("SettingsPanel");
}

TEST_P(GameSceneLayout, TheCardWindowAndItsCardsFit) {
    for (int i = 0; i < 200 && !game.engine.GetScene().FindObjectOfType<UpgradesWindow>(); ++i)
        game.Frame();
    auto* window = game.engine.GetScene().FindObjectOfType<UpgradesWindow>();
    ASSERT_NE(window, nullptr) << "the first offer opens the card window";
    ExpectTidy("UpgradesWindow", {"Background"});
    // A new player's first offer: the two turrets of the first world.
    ASSERT_EQ(window->Cards().size(), 2u);
    ExpectTidy("Card0");
    ExpectTidy("Card1");
}

TEST_P(GameSceneLayout, OneTwoOrThreeCardsStandInARowCentredOnTheScreen) {
    for (int i = 0; i < 200 && !game.engine.GetScene().FindObjectOfType<UpgradesWindow>(); ++i)
        game.Frame();
    auto* window = game.engine.GetScene().FindObjectOfType<UpgradesWindow>();
    ASSERT_NE(window, nullptr);
    const std::vector<std::shared_ptr<Upgrade>> offered = window->Cards();
    ASSERT_FALSE(offered.empty());
    const float middle = GetParam().size.x * 0.5f;
    for (size_t count = 1; count <= 3; ++count) {
        SCOPED_TRACE(count);
        std::vector<std::shared_ptr<Upgrade>> cards;
        for (size_t i = 0; i < count; ++i)
            cards.push_back(offered[i % offered.size()]);
        window->Setup(cards, [](const std::shared_ptr<Upgrade>&) {});
        for (int i = 0; i < 120; ++i) // the cards grow in
            game.Frame();
        std::vector<Box> boxes;
        for (size_t i = 0; i < 3; ++i) {
            const Box box = Bounds(game.engine.GetScene().Find("Card" + std::to_string(i))->GetTransform());
            EXPECT_EQ(box.Empty(), i >= count) << "Card" << i;
            if (!box.Empty()) boxes.push_back(box);
        }
        ASSERT_EQ(boxes.size(), count);
        EXPECT_NEAR((boxes.front().min.x + boxes.back().max.x) * 0.5f, middle, 1.0f) << "the row is off centre";
        for (size_t i = 1; i < boxes.size(); ++i) {
            EXPECT_NEAR(boxes[i].min.x - boxes[i - 1].max.x, boxes[1].min.x - boxes[0].max.x, 0.5f);
            EXPECT_GT(boxes[i].min.x, boxes[i - 1].max.x) << "cards " << i - 1 << " and " << i << " touch";
        }
    }
}

TEST_P(GameSceneLayout, TheTutorialsSkipControlFitsBesideTheBattleScreen) {
    G::I->tutorialManager->StartTutorial(TutorialStage::DrillBoost);
    game.Frame();
    const Box skip = Bounds(game.engine.GetScene().Find("SkipTutorial")->GetTransform());
    ASSERT_FALSE(skip.Empty()) << "a step shows without its skip control";
    const glm::vec2 screen = GetParam().size;
    EXPECT_TRUE(skip.min.x >= -0.5f && skip.min.y >= -0.5f && skip.max.x <= screen.x + 0.5f &&
                skip.max.y <= screen.y + 0.5f);
    for (const engine::Transform* child :
         game.engine.GetScene().Find("BattleCanvas")->GetTransform().Children())
        EXPECT_FALSE(skip.Overlaps(Bounds(*child))) << "the skip control covers " << child->Object().Name();
}

TEST_P(GameSceneLayout, TheWeaponsScreenAndItsLevelUpWindowFit) {
    game.engine.GetScene().Find("MetaCanvas")->SetActive(true); // as the menus show it
    game.engine.GetScene().Find("WeaponsScreen")->SetActive(true);
    game.Frame();
    // The wheel is as wide as its rim: the turning part's wedges are drawn in squares whose
    // clear corners reach past it, and those may lie over the buttons.
    ExpectTidy("WeaponCards", {"LuckyWheel"});
    ExpectClearOfTabBar("WeaponCards");
    engine::Transform& wheel = game.engine.GetScene().Find("LuckyWheel")->GetTransform();
    Box face = Bounds(*wheel.Find("Rim"));
    const Box pointer = Bounds(*wheel.Find("Pointer"));
    face.Add(pointer.min);
    face.Add(pointer.max);
    const glm::vec2 screen = GetParam().size;
    EXPECT_TRUE(face.min.x >= -0.5f && face.min.y >= -0.5f && face.max.x <= screen.x + 0.5f &&
                face.max.y <= screen.y + 0.5f);
    for (const engine::Transform* child : wheel.Parent()->Children())
        if (child != &wheel) {
            EXPECT_FALSE(face.Overlaps(Bounds(*child))) << "the wheel overlaps " << child->Object().Name();
        }
    WeaponUpgradesMenu& menu = *G::I->weaponsMenu;
    ASSERT_FALSE(menu.CardsData().empty());
    menu.ShowLevelUpWindow(*menu.CardsData().front());
    game.Frame();
    ExpectTidy("WeaponLevelUpWindow");
    menu.HideLevelUpWindow();
}

TEST_P(GameSceneLayout, TheDrillScreenAndItsShopFit) {
    G::I->battleManager->RestartScene(); // the second start shows the menus
    for (int i = 0; i < 3; ++i)
        game.Frame();
    engine::GameObject* open = game.engine.GetScene().Find("DrillsTab");
    ASSERT_NE(open, nullptr);
    open->GetComponent<engine::Button>()->Click();
    game.Frame();
    ExpectTidy("DrillScreen", {"Background"});
    ExpectTidy("MergeGrid");
    for (const char* button : {"BuyWagonButton", "UpgradeWagonButton", "BuyDrillButton"})
        ExpectTidy(button);
    ExpectClearOfTabBar("DrillScreen", {"Background"});
}

INSTANTIATE_TEST_SUITE_P(Screens, GameSceneLayout,
                         ::testing::Values(WindowSize{"Phone540x960", {540, 960}},
                                           WindowSize{"Reference1080x1920", {1080, 1920}},
                                           WindowSize{"Landscape1280x720", {1280, 720}},
                                           WindowSize{"Landscape1920x1080", {1920, 1080}},
                                           WindowSize{"TallPhone720x1600", {720, 1600}}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
