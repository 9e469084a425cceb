// One player action, one commit, tried the hard way: a scripted career from a fresh save runs
// on a store that remembers what its durable side held after every commit. A process killed
// right after commit K leaves exactly that; so for every K, a restart on it must find a state
// the uninterrupted career was in between two actions (coins charged exactly when the item is
// there, the shop's counts agreeing with the record), and load it without a repair.
#include "engine/save/BufferedPrefsStore.h"
#include "engine/ui/Button.h"
#include "game/battle/BattleManager.h"
#include "game/battle/BattleMenu.h"
#include "game/battle/EndMenu.h"
#include "game/core/GameResourcesManager.h"
#include "game/menu/MainMenu.h"
#include "game/meta/DrillersMergeInventory.h"
#include "game/meta/LuckyWheelController.h"
#include "game/meta/MergeCell.h"
#include "game/meta/MergeItemUi.h"
#include "game/meta/UpgradeManager.h"
#include "game/meta/WeaponUpgradesMenu.h"
#include "tests/game/GameFixture.h"

#include <gtest/gtest.h>

#include <fmt/format.h>
#include <memory>
#include <set>

using namespace game;

namespace {

/// The durable side: keeps its entries in memory and what it held after each commit.
class RecordingStore final : public engine::PrefsStore {
  public:
    void SetString(const std::string& key, const std::string& value) override { Commit({{key, value}}, {}); }
    void SetInt(const std::string& key, int value) override { Commit({{key, value}}, {}); }
    void SetFloat(const std::string& key, float value) override { Commit({{key, value}}, {}); }
    std::optional<engine::PrefsValue> Get(const std::string& key) const override { return _held.Get(key); }
    void DeleteKey(const std::string& key) override { Commit({{key, std::nullopt}}, {}); }
    engine::PrefsEntries All() const override { return _held.All(); }
    void SetMany(const engine::PrefsEntries& entries) override {
        std::vector<engine::PrefsChange> changes(entries.begin(), entries.end());
        Commit(changes, {});
    }
    void Commit(const std::vector<engine::PrefsChange>& changes, engine::Durability durability) override {
        _held.Commit(changes, engine::Durability::Plain);
        afterCommit.push_back(_held.All());
        if (durability == engine::Durability::Durable) ++durableCommits;
    }

    std::vector<engine::PrefsEntries> afterCommit;
    int durableCommits = 0; ///< the commits that wait for the disk

  private:
    engine::MemoryPrefsStore _held;
};

std::string Text(const engine::PrefsEntries& entries) {
    std::string text;
    for (const auto& [key, value] : entries) {
        text += key + "=";
        if (const auto* s = std::get_if<std::string>(&value))
            text += *s;
        else if (const auto* i = std::get_if<int>(&value))
            text += std::to_string(*i);
        else
            text += fmt::format("{}", std::get<float>(value));
        text += '\n';
    }
    return text;
}

/// The career: a player who wins runs and spends between them the way the menus allow.
class Career {
  public:
    explicit Career(GameFixture& game) : _game(game) {}

    /// Every state the store's content was in between two actions or two frames.
    std::set<std::string> boundaries;

    void Frame() {
        _game.Frame();
        Boundary();
    }
    void Boundary() { boundaries.insert(Text(_game.Prefs().All())); }

    void WinARun(int coins) {
        BattleMenu* menu = _game.engine.GetScene().FindObjectOfType<BattleMenu>();
        ASSERT_TRUE(menu && menu->startButton);
        menu->startButton->Click();
        Boundary();
        for (int i = 0; i < 5; ++i)
            Frame();
        ASSERT_TRUE(G::I->battleManager->IsRunning());
        G::I->battleManager->AddCoins(BigValue(coins), {});
        _game.Press(engine::Key::W);
        // The first card offer may open before the end and freeze the run: its card is taken.
        for (int i = 0; i < 2000 && !EndMenuContinue(); ++i) {
            _game.TakeFirstCard();
            Frame();
        }
        ASSERT_NE(EndMenuContinue(), nullptr);
        EndMenuContinue()->Click();
        for (int i = 0; i < 5; ++i)
            Frame();
        ASSERT_FALSE(G::I->battleManager->HasEnded());
    }

    void Buy(MetaUpgrade::UpgradeType type) {
        MetaUpgrade* upgrade = G::I->upgradeManager->Find(type);
        ASSERT_NE(upgrade, nullptr);
        G::I->upgradeManager->BuyUpgrade(*upgrade);
        Boundary();
    }

    /// Merges the first two inventory drills of one level; false when there are none.
    bool Merge() {
        const auto& cells = G::I->drillMergeInventory->GetCells();
        for (size_t a = 0; a < cells.size(); ++a)
            for (size_t b = a + 1; b < cells.size(); ++b) {
                MergeItemUi* first = cells[a]->CurrentItem();
                MergeItemUi* second = cells[b]->CurrentItem();
                if (first && second && first->Lvl == second->Lvl &&
                    first->Lvl < G::I->drillMergeInventory->TopLevel()) {
                    G::I->drillMergeInventory->TryMerge(*first, *second);
                    Boundary();
                    return true;
                }
            }
        return false;
    }

    /// Drops the first inventory drill into the first free wagon cell.
    void Place() {
        MergeItemUi* drill = nullptr;
        for (MergeCell* cell : G::I->drillMergeInventory->GetCells())
            if (!drill && cell->CurrentItem()) drill = cell->CurrentItem();
        ASSERT_NE(drill, nullptr);
        for (MergeCell* cell : G::I->drillMergeInventory->GetWagonCells())
            if (cell->IsAvailable()) {
                cell->CheckDrop(*drill, true);
                Boundary();
                return;
            }
    }

    void Spin() {
        G::I->mainMenu->SelectMenu(TabMenuItem::MenuType::WeaponUpgrades);
        Frame();
        WeaponUpgradesMenu& weapons = *G::I->weaponsMenu;
        weapons.wheelController->BuySpin(false);
        Boundary();
        for (int i = 0; i < 20000 && !(weapons.IsIdle() && i > 10); ++i) {
            if (weapons.IsLevelUpWindowShown()) weapons.HideLevelUpWindow();
            Frame();
        }
        ASSERT_TRUE(weapons.IsIdle());
        G::I->mainMenu->SelectMenu(TabMenuItem::MenuType::Battle);
        Frame();
    }

  private:
    engine::Button* EndMenuContinue() {
        EndMenu* menu = _game.engine.GetScene().FindObjectOfType<EndMenu>();
        return menu && menu->continueButton && menu->continueButton->IsInteractable() ? menu->continueButton
                                                                                      : nullptr;
    }

    GameFixture& _game;
};

int StoredInt(const engine::PrefsEntries& entries, const std::string& key) {
    for (const auto& [name, value] : entries)
        if (name == key && std::holds_alternative<int>(value)) return std::get<int>(value);
    return 0;
}

} // namespace

TEST(OneCommitPerAction, AKillAfterAnyCommitOfACareerRestartsInAStateTheCareerPassedThrough) {
    std::vector<engine::PrefsEntries> afterCommit;
    std::set<std::string> boundaries;
    {
        GameFixture game;
        auto recording = std::make_unique<RecordingStore>();
        RecordingStore& durable = *recording;
        game.engine.SetPrefs(std::make_unique<engine::BufferedPrefsStore>(std::move(recording)));
        Career career(game);
        career.Boundary(); // the empty store of a first start
        game.SkipTutorial();
        career.Boundary();
        game.StartGame();
        career.Boundary();
        for (int i = 0; i < 3; ++i)
            career.Frame();
        for (int round = 0; round < 3; ++round) {
            career.WinARun(round == 0 ? 3000 : 1500);
            career.Buy(MetaUpgrade::UpgradeType::AddWagon);
            career.Buy(MetaUpgrade::UpgradeType::UpgradeWagon);
            for (int drill = 0; drill < 3; ++drill)
                career.Buy(MetaUpgrade::UpgradeType::AddDrill);
            while (career.Merge()) {
            }
            career.Place();
            career.Spin();
        }
        afterCommit = durable.afterCommit;
        boundaries = career.boundaries;
        // The career did what it says: every purchase, the merges and the spins' copies.
        const PlayerData& last = G::I->saveSystem->playerData;
        EXPECT_EQ(last.wagons.size(), 4u);
        EXPECT_GE(last.lastUnlockedDrill, 2);
        int copies = 0;
        for (const WeaponData& weapon : last.weaponsData)
            copies += weapon.count + weapon.level * 15;
        EXPECT_GT(copies, 0);
        // Only what was paid or earned waits for the disk: per round a run's end, five
        // purchases and a spin at most.
        EXPECT_GE(durable.durableCommits, 3 * 2);
        EXPECT_LE(durable.durableCommits, 3 * 7);
        EXPECT_LT(durable.durableCommits * 2, static_cast<int>(afterCommit.size()));
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
    }
    ASSERT_GT(afterCommit.size(), 30u);

    std::set<std::string> tried;
    int inconsistent = 0;
    for (size_t k = 0; k < afterCommit.size(); ++k) {
        const engine::PrefsEntries& kept = afterCommit[k];
        if (!tried.insert(Text(kept)).second) continue;
        EXPECT_TRUE(boundaries.contains(Text(kept))) << "after commit " << k + 1 << ":\n" << Text(kept);

        GameFixture restart;
        engine::LogCapture log(restart.engine.GetLog());
        restart.Prefs().SetMany(kept);
        restart.StartGame();
        restart.Frame();
        const PlayerData& loaded = G::I->saveSystem->playerData;
        const int wagons = static_cast<int>(loaded.wagons.size());
        const bool consistent =
            StoredInt(kept, "level_upgrade_0") == wagons - 1 &&
            StoredInt(kept, "level_upgrade_1") == loaded.GetCurrentWagonTier() &&
            G::I->upgradeManager->Find(MetaUpgrade::UpgradeType::AddWagon)->Level == wagons - 1 &&
            !log.Contains(engine::LogLevel::Warning, "save:");
        if (!consistent) {
            ++inconsistent;
            std::string said;
            for (const auto& entry : log.Entries())
                said += entry.text + "\n";
            ADD_FAILURE() << "after commit " << k + 1 << ":\n" << Text(kept) << said;
        }
    }
    EXPECT_EQ(inconsistent, 0) << "of " << tried.size() << " states";
}
