/*
 * Drives the main menu's tab bar: the fixture wires a menu, a bottom panel and three tabs, Init
 * selects the battle tab, and clicks on the tab buttons switch screens. Init must come before any
 * click that should switch, since it attaches the select action to the buttons. The tests then
 * read back which screen is active, which indicators show and where the selector has slid after
 * some frames.
 */
#include "game/menu/MainMenu.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/menu/BottomPanel.h"
#include "game/menu/MainMenuButton.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace game;
using MenuType = TabMenuItem::MenuType;

namespace {

// A bar of three tabs, each with its screen, laid out side by side on a plain parent.
class MainMenuTest : public testing::Test {
  protected:
    // The constructor only builds and links the objects and leaves Init to the tests, so that they
    // can set providers or add listeners first.
    MainMenuTest() {
        engine.GetLog().SetStderrEnabled(false);
        engine::Scene& scene = engine.GetScene();
        auto& bar = engine::RectTransform::Create(scene, "Bar");
        panel = &bar.Object().AddComponent<BottomPanel>();
        panel->panelRect = &bar;
        auto& selector = engine::RectTransform::Create(scene, "Selector", bar);
        // The selector starts at y = 5 while the tabs stand at y = 0, so a slide that copied the
        // tab's whole position instead of x alone would show.
        selector.GetTransform().SetPosition({0.0f, 5.0f, 0.0f});
        panel->selectorImage = &selector.GetTransform();
        menu = &scene.CreateObject("MainMenu").AddComponent<MainMenu>();
        menu->bottomPanel = panel;
        const MenuType types[] = {MenuType::Battle, MenuType::DrillUpgrades, MenuType::WeaponUpgrades};
        for (int i = 0; i < 3; ++i) {
            auto& rect = engine::RectTransform::Create(scene, "Tab" + std::to_string(i), bar);
            rect.GetTransform().SetPosition({100.0f + 300.0f * static_cast<float>(i), 0.0f, 0.0f});
            rect.Object().AddComponent<engine::Button>();
            auto& button = rect.Object().AddComponent<MainMenuButton>();
            button.indicator = &scene.CreateObject("Indicator", &rect.GetTransform());
            TabMenuItem tab;
            tab.title = "Tab";
            tab.menuType = types[i];
            tab.tabMenuButton = &button;
            tab.menuObject = &scene.CreateObject("Screen" + std::to_string(i));
            menu->tabsMenu.push_back(tab);
        }
    }

    // The type must be one of the three added by the constructor, since the found pointer is
    // dereferenced at once.
    TabMenuItem& Tab(MenuType type) { return *menu->FindTab(type); }
    bool Indicator(MenuType type) { return Tab(type).tabMenuButton->IndicatorShown(); }
    bool ScreenShown(MenuType type) { return Tab(type).menuObject->ActiveSelf(); }
    // Clicks the button itself instead of calling the menu, so the listener attached by Init is
    // tested along with the switch.
    void Click(MenuType type) { Tab(type).tabMenuButton->Button()->Click(); }
    // Whole frames of a sixtieth of a second are run until the time is covered, so 0.2 gives about
    // twelve.
    void Seconds(float seconds) {
        for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f)
            engine.Frame(1.0f / 60.0f);
    }

    engine::Engine engine;
    MainMenu* menu = nullptr;
    BottomPanel* panel = nullptr;
};

struct IndicatorCase {
    const char* name;
    std::function<bool()> purchase; // unset: the shop is not in the scene
    std::function<bool()> spin;
    bool drills;
    bool weapons;
};

class MainMenuIndicators : public MainMenuTest, public testing::WithParamInterface<IndicatorCase> {};

} // namespace

TEST_P(MainMenuIndicators, AreDecidedAtInitByTheProvidersAndNeverOnTheBattleTab) {
    menu->isAnyPurchaseAvailable = GetParam().purchase;
    menu->isSpinAvailable = GetParam().spin;
    // Every indicator is switched on first, so an expected false proves that Init turned it off
    // and not that it began hidden.
    for (TabMenuItem& tab : menu->tabsMenu)
        tab.tabMenuButton->ShowIndicator(true); // whatever the scene left, Init decides
    menu->Init();
    EXPECT_FALSE(Indicator(MenuType::Battle));
    EXPECT_EQ(Indicator(MenuType::DrillUpgrades), GetParam().drills);
    EXPECT_EQ(Indicator(MenuType::WeaponUpgrades), GetParam().weapons);
}

// A nullptr here becomes an empty std::function, so the first case checks that a missing provider
// counts as nothing available. The purchase provider decides only the drill tab and the spin
// provider only the weapon tab.
INSTANTIATE_TEST_SUITE_P(
    Providers, MainMenuIndicators,
    testing::Values(
        IndicatorCase{"NoProviders", nullptr, nullptr, false, false},
        IndicatorCase{"NothingAffordable", [] { return false; }, [] { return false; }, false, false},
        IndicatorCase{"AnUpgradeAffordable", [] { return true; }, [] { return false; }, true, false},
        IndicatorCase{"ASpinAffordable", [] { return false; }, [] { return true; }, false, true},
        IndicatorCase{"Both", [] { return true; }, [] { return true; }, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainMenuTest, InitSelectsTheBattleTabAloneAndOnlyItsButtonStopsTakingClicks) {
    menu->Init();
    EXPECT_EQ(menu->CurrentMenu(), MenuType::Battle);
    EXPECT_TRUE(ScreenShown(MenuType::Battle));
    EXPECT_FALSE(ScreenShown(MenuType::DrillUpgrades));
    EXPECT_FALSE(ScreenShown(MenuType::WeaponUpgrades));
    EXPECT_TRUE(Tab(MenuType::Battle).activated);
    EXPECT_FALSE(Tab(MenuType::Battle).tabMenuButton->Button()->Interactable());
    EXPECT_TRUE(Tab(MenuType::WeaponUpgrades).tabMenuButton->Button()->Interactable());
}

TEST_F(MainMenuTest, AClickOnATabShowsItsScreenAndTheSelectorSlidesUnderItInAFewFrames) {
    menu->Init();
    Seconds(0.2f);
    Click(MenuType::WeaponUpgrades);
    EXPECT_EQ(menu->CurrentMenu(), MenuType::WeaponUpgrades);
    EXPECT_TRUE(ScreenShown(MenuType::WeaponUpgrades));
    EXPECT_FALSE(ScreenShown(MenuType::Battle));
    EXPECT_TRUE(Tab(MenuType::Battle).tabMenuButton->Button()->Interactable());
    Seconds(0.2f);
    const glm::vec3 selector = panel->selectorImage->Position();
    EXPECT_FLOAT_EQ(selector.x, Tab(MenuType::WeaponUpgrades).tabMenuButton->GetTransform().Position().x);
    EXPECT_FLOAT_EQ(selector.y, 5.0f); // only x follows the tab
}

TEST_F(MainMenuTest, ASelectedTabsIndicatorStaysHiddenAfterSwitchingAway) {
    // Both providers keep answering true, so the weapon tab's indicator can stay off only because
    // the tab was visited.
    menu->isAnyPurchaseAvailable = [] { return true; };
    menu->isSpinAvailable = [] { return true; };
    menu->Init();
    Click(MenuType::WeaponUpgrades);
    EXPECT_FALSE(Indicator(MenuType::WeaponUpgrades));
    Click(MenuType::Battle);
    EXPECT_FALSE(Indicator(MenuType::WeaponUpgrades));
    EXPECT_TRUE(Indicator(MenuType::DrillUpgrades)); // never selected: still asking for attention
}

TEST_F(MainMenuTest, SetupAgainReplacesTheSelectActionAndKeepsTheButtonsOwnListeners) {
    int clicks = 0;
    engine::Button& button = *Tab(MenuType::DrillUpgrades).tabMenuButton->Button();
    button.onClick.AddListener([&clicks] { ++clicks; }); // as the click sound does
    menu->Init();
    menu->Init();
    // Two listeners are left after two calls of Init: the counter added above and one select
    // action. Appending the action again would give 3, and clearing the list would give 1 and lose
    // the counter.
    EXPECT_EQ(button.onClick.ListenerCount(), 2u);
    button.Click();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(menu->CurrentMenu(), MenuType::DrillUpgrades);
}

TEST_F(MainMenuTest, ExpandSetsTheBarsHeightAndKeepsItsWidth) {
    panel->panelRect->SetSizeDelta({1080.0f, 200.0f});
    panel->Expand(true);
    // The height of 200 set above is replaced, while the width of 1080 must come through both
    // calls.
    EXPECT_EQ(panel->panelRect->SizeDelta(), glm::vec2(1080.0f, BottomPanel::EXPANDED_HEIGHT));
    panel->Expand(false);
    EXPECT_EQ(panel->panelRect->SizeDelta(), glm::vec2(1080.0f, BottomPanel::COLLAPSED_HEIGHT));
}
