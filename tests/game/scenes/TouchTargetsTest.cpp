// Every control of "GameScene" is big enough for a finger on a phone: at least 44 CSS pixels
// both ways on a 390x844 page (a small phone held upright, one CSS pixel a screen pixel here),
// checked from the UI model on each screen the player can reach: the run with its pause menu,
// card window and tutorial, the end menu, the menus' three tabs and the settings, with the
// browser's export and import.
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/BattleManager.h"
#include "game/battle/PauseMenu.h"
#include "game/menu/SettingsMenu.h"
#include "game/tutorial/TutorialManager.h"
#include "tests/game/GameFixture.h"

#include <algorithm>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <set>

using namespace game;

namespace {

constexpr float MIN_TARGET = 44.0f;
const glm::vec2 PHONE{390.0f, 844.0f};

struct NoTransfer final : SaveTransfer {
    void Export() override {}
    void Import() override {}
};

class TouchTargets : public ::testing::Test {
  protected:
    void SetUp() override {
        game.services.saveTransfer = &transfer;
        game.engine.GetInput().SetScreenSize(PHONE);
        game.StartGame(); // the first start goes straight into a run
        for (int i = 0; i < 3; ++i)
            game.Frame();
    }

    /// Every active object that takes a tap, a drag or a drop: "Name WxH" of those too small.
    void Collect() {
        for (engine::Component* c : game.engine.GetScene().AllComponents()) {
            if (!c || !c->Object().ActiveInHierarchy() || !c->Enabled()) continue;
            const bool control = dynamic_cast<engine::PointerClickHandler*>(c) ||
                                 dynamic_cast<engine::PointerDownHandler*>(c) ||
                                 dynamic_cast<engine::BeginDragHandler*>(c) ||
                                 dynamic_cast<engine::DropHandler*>(c);
            const auto* rect = c->Object().GetComponent<engine::RectTransform>();
            if (!control || !rect) continue;
            glm::vec2 low(1e9f), high(-1e9f);
            for (const glm::vec3& corner : rect->WorldCorners()) {
                low = glm::min(low, glm::vec2(corner));
                high = glm::max(high, glm::vec2(corner));
            }
            const glm::vec2 size = high - low;
            checked.insert(c->Object().Name());
            if (size.x + 0.01f < MIN_TARGET || size.y + 0.01f < MIN_TARGET)
                small.insert(fmt::format("{} {:.1f}x{:.1f}", c->Object().Name(), size.x, size.y));
        }
    }

    void Click(const char* name) {
        engine::GameObject* object = game.engine.GetScene().Find(name);
        ASSERT_NE(object, nullptr) << name;
        object->GetComponent<engine::Button>()->Click();
        game.Frame();
    }

    NoTransfer transfer;
    GameFixture game;
    std::set<std::string> checked, small;
};

TEST_F(TouchTargets, EveryControlTakesAFingerOnASmallPhone) {
    Collect(); // the battle screen
    G::I->tutorialManager->StartTutorial(TutorialStage::DrillBoost);
    game.Frame();
    Collect(); // its tutorial's skip control
    // The card window, once its cards have grown in and take taps.
    const auto offered = [&] {
        const auto* window = game.engine.GetScene().FindObjectOfType<UpgradesWindow>();
        return window && window->IsShown() && window->AcceptsTaps();
    };
    for (int i = 0; i < 600 && !offered(); ++i)
        game.Frame();
    ASSERT_TRUE(offered());
    Collect();
    game.TakeFirstCard();
    game.Frame();
    game.engine.GetScene().FindObjectOfType<PauseMenu>()->Show();
    game.Frame();
    Collect();
    G::I->battleManager->Win();
    for (int i = 0; i < 300; ++i) {
        game.Frame();
        game.TakeFirstCard();
    }
    Collect();                           // the end menu
    G::I->battleManager->RestartScene(); // the second start shows the menus
    for (int i = 0; i < 3; ++i)
        game.Frame();
    G::I->tutorialManager->AbortTutorial();
    game.Frame();
    Collect(); // the battle tab
    for (const char* tab : {"DrillsTab", "WeaponsTab"}) {
        Click(tab);
        Collect();
    }
    game.engine.GetScene().FindObjectOfType<SettingsMenu>()->Show();
    game.Frame();
    Collect();

    for (const char* control :
         {"PauseButton", "BoostButton", "SkipTutorial", "Card0", "ContinueButton", "DrillsTab", "StartButton",
          "InventoryCell0", "WagonCell0", "BuyDrillButton", "SpinButton", "SettingsButton", "MusicSlider",
          "ExportSaveButton", "ImportSaveButton", "CloseSettingsButton"})
        EXPECT_TRUE(checked.contains(control)) << control << " was never on screen to check";
    std::string list;
    for (const std::string& s : small)
        list += "\n  " + s;
    EXPECT_TRUE(small.empty()) << "smaller than " << MIN_TARGET << " px on a " << PHONE.x << "x" << PHONE.y
                               << " screen:" << list;
}

} // namespace
