/*
 * Connects tab buttons to screens and keeps one screen type selected. Init gives each button an
 * action that leads back to SelectMenu, sets the indicators and opens the first screen. SelectMenu
 * hides the other tabs, then shows the chosen one and moves the bar's selector to its button.
 */
#include "game/menu/MainMenu.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/menu/BottomPanel.h"
#include "game/menu/MainMenuButton.h"

#include <fmt/format.h>

namespace game {

namespace {
void SetShown(engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}
} // namespace

void TabMenuItem::Setup(std::function<void()> selectAction) {
    if (tabMenuButton) tabMenuButton->Setup(title, icon, std::move(selectAction));
}

void TabMenuItem::Select() {
    activated = true;
    if (tabMenuButton) tabMenuButton->Select();
    SetShown(menuObject, true);
    SetShown(additiveObject, true);
}

void TabMenuItem::Unselect() {
    activated = false;
    if (tabMenuButton) tabMenuButton->Deselect();
    SetShown(menuObject, false);
    SetShown(additiveObject, false);
}

void MainMenu::Init() {
    for (TabMenuItem& tab : tabsMenu) {
        // Copied so that the action holds the type by value and looks the tab up when it runs,
        // rather than keeping a reference into the list.
        const MenuType type = tab.menuType;
        tab.Setup([this, type] { SelectMenu(type); });
        if (tab.tabMenuButton) tab.tabMenuButton->ShowIndicator(IndicatorWanted(type));
    }
    SelectMenu(MenuType::Battle);
}

bool MainMenu::IndicatorWanted(MenuType type) const {
    switch (type) {
    case MenuType::DrillUpgrades:
        // An empty std::function throws when called, so it is tested first.
        return isAnyPurchaseAvailable && isAnyPurchaseAvailable();
    case MenuType::WeaponUpgrades:
        return isSpinAvailable && isSpinAvailable();
    case MenuType::Battle:
    case MenuType::Shop:
        break;
    }
    return false;
}

void MainMenu::SelectMenu(MenuType type) {
    // Recorded before the lookup, so CurrentMenu names the requested type even when no tab has it.
    _currentMenu = type;
    for (TabMenuItem& tab : tabsMenu)
        if (tab.menuType != type) tab.Unselect();
    TabMenuItem* selected = FindTab(type);
    if (!selected) {
        // Every tab list holds one tab per screen type it is asked for; a missing one is a
        // fault of the scene, said once, with every screen hidden rather than a stale one shown.
        GetEngine().GetLog().Error(fmt::format("MainMenu: no tab of type {}", static_cast<int>(type)));
        return;
    }
    // Comes after the others are hidden, so an object shared by two tabs ends up visible.
    selected->Select();
    if (bottomPanel && selected->tabMenuButton)
        bottomPanel->SelectTab(selected->tabMenuButton->GetTransform());
}

// The pointer leads into tabsMenu and goes stale if that vector reallocates.
TabMenuItem* MainMenu::FindTab(MenuType type) {
    for (TabMenuItem& tab : tabsMenu)
        if (tab.menuType == type) return &tab;
    return nullptr;
}

} // namespace game
