#pragma once
// The main menu: a bar of tabs at the bottom of the screen, each showing its own screen. At
// start-up the tabs with something affordable show an attention dot; it goes when the tab is
// first selected and is not looked at again until the scene loads anew.
#include "engine/core/Component.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace game {

class BottomPanel;
class MainMenuButton;

/// One tab of the bar and the screen it shows.
struct TabMenuItem {
    enum class MenuType { Battle = 0, DrillUpgrades = 1, WeaponUpgrades = 2, Shop = 3 };

    std::string title;
    std::string icon; // sprite name
    MenuType menuType = MenuType::Battle;
    MainMenuButton* tabMenuButton = nullptr;
    engine::GameObject* menuObject = nullptr;     // shown while the tab is selected; may be absent
    engine::GameObject* additiveObject = nullptr; // shown with it; may be absent
    bool activated = false;

    void Setup(std::function<void()> selectAction);
    void Select();
    void Unselect();
};

class MainMenu : public engine::Component {
  public:
    using MenuType = TabMenuItem::MenuType;

    BottomPanel* bottomPanel = nullptr;
    std::vector<TabMenuItem> tabsMenu; // one tab per screen, in bar order
    // Whether a shop upgrade and a wheel spin are affordable; unset, neither is.
    std::function<bool()> isAnyPurchaseAvailable;
    std::function<bool()> isSpinAvailable;

    /// Wires the tabs, decides their indicators and selects Battle. Once per scene load,
    /// after the save is restored.
    void Init();
    /// Selects the first tab of that type and unselects the others.
    void SelectMenu(MenuType type);

    /// The selected tab's type. Setting it only records the type; SelectMenu switches screens.
    MenuType CurrentMenu() const { return _currentMenu; }
    void SetCurrentMenu(MenuType type) { _currentMenu = type; }
    /// The tab of that type, or nullptr.
    TabMenuItem* FindTab(MenuType type);

  private:
    bool IndicatorWanted(MenuType type) const;

    MenuType _currentMenu = MenuType::Battle;
};

} // namespace game
