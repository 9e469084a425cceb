#pragma once
// Owns the player, tutorial and settings records and writes them through to the save store: every
// operation that changes the player record stores the whole record before it returns.
//
// A write the store refuses (a full disk) is kept by the store and tried again every
// RETRY_SECONDS of real time; meanwhile a message in the window says so, and reports that
// wait on the save (WhenSaved) wait with it.
//
// A stored record that cannot be read is not thrown away: its text is kept under
// "<key>.damaged" (later damage under "<key>.damaged-2" and on, at most MAX_DAMAGED_COPIES
// copies), a warning names the key and the reason, and the game goes on with a fresh
// record. A record with some damaged members keeps every member that reads; each bad one
// takes its fresh value with one warning, and the original text is kept aside the same way.
#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/save/PrefsStore.h"
#include "game/core/BigValue.h"
#include "game/core/PlayerData.h"
#include "game/core/SettingsData.h"
#include "game/core/TutorialData.h"
#include "game/weapons/WeaponType.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Text;
} // namespace engine

namespace game {

/// Everything the end of a run earns, stored together in one write of the player record.
/// Weapon cards and copies join here as members of their own when runs start paying them.
struct RunEnd {
    /// The world and level to play next, after a win; nothing after a loss.
    std::optional<std::pair<int, int>> nextWorldAndLevel;
    /// The coin balance with the run's coins paid, as its storage text.
    std::string metaCoinsString;
};

/// What the scene's content lets a saved member be. A limit below 0 is not known (its part is
/// not in the scene) and not checked.
struct SaveLimits {
    int maxWagons = -1;      ///< wagons a train can have
    int topWagonTier = -1;   ///< the highest wagon tier
    int topDrillLevel = -1;  ///< drills have levels 1 to this
    int inventoryCells = -1; ///< cells of the merge inventory
    int wagonCells = -1;     ///< drill cells of the wagons
    std::vector<WeaponType> weaponKinds; ///< the kinds with a card; empty: not known
    /// Drills bought at the record's drill level that raise the level; nullptr: not known.
    std::function<int()> drillsPerLevel;
};

/// The shop's purchase counts, each under "level_upgrade_{n}" (n the upgrade's type).
inline constexpr const char* SHOP_COUNT_KEY_FORMAT = "level_upgrade_{}";

class SaveLoadSystem : public engine::Component {
  public:
    static constexpr const char* PLAYER_DATA_KEY = "player_data";
    static constexpr const char* LAST_SAVED_DATE = "lastSavedDate";
    static constexpr const char* TUTORIAL_DATA_KEY = "tutorial_data";
    static constexpr const char* SETTINGS_KEY = "settings";
    static constexpr const char* DAMAGED_SUFFIX = ".damaged";
    static constexpr int MAX_DAMAGED_COPIES = 5; ///< copies of damaged texts kept per key

    /// The save system of the live composition root (nullptr before one exists).
    static SaveLoadSystem* Instance();
    /// The live settings record, or the default settings while no save system exists.
    static const SettingsData& CurrentSettings();

    static constexpr float RETRY_SECONDS = 1.0f; ///< real time between tries of a failed write
    static constexpr const char* UNSAVED_MESSAGE =
        "Your progress could not be saved. Retrying; keep the game open.";

    PlayerData playerData; ///< the one player record every subsystem shares
    TutorialData tutorialData;
    SettingsData settingsData;
    /// Shown while a write waits for its retry, hidden otherwise; set by the scene, may be absent.
    engine::Text* saveStatusText = nullptr;

    /// Reads "player_data", or starts a fresh record when the key is absent or unreadable (or
    /// takes the backup's record when that reads). Every member is brought into what the
    /// limits allow: out-of-range members take the nearest allowed value or are left out, all
    /// of a record's repairs in one warning, and the original text is kept aside. Stores
    /// nothing of the record itself (start-up stores it right after).
    void LoadPlayerDataFromPrefs(const SaveLimits& limits = {});
    /// The player record's text as LoadPlayerDataFromPrefs found it ("" when absent): what a
    /// later check of a member keeps aside, after start-up has stored the record again.
    const std::string& LoadedPlayerText() const { return _loadedPlayerText; }
    /// Reads "tutorial_data" (an absent key reads as ""), or starts a fresh record.
    void LoadTutorialFromPrefs();
    /// Brings the shop's purchase counts into agreement with the loaded record (a wagon bought
    /// is a wagon in the train, a tier bought is the train's tier; a count is a whole number of
    /// 0 or more) and stores the repaired ones, in one warning.
    void RepairShopCounts();
    /// Fits a record's members into the limits, one repair each.
    static void FitRanges(PlayerData& data, const SaveLimits& limits, std::vector<std::string>& repairs);

    /// Stores the player record (indented JSON).
    void WriteInPrefs();
    void SavePlayerWagons(std::vector<WagonData> wagonsData);
    void SaveWorldAndLevelId(int worldIndex, int levelIndex);
    void SaveWeaponUpgrades(std::vector<WeaponData> weaponsData);
    /// The coin balance, stored as its storage text.
    void SaveMetaCoins(const BigValue& coins);
    /// Takes the coin balance as its storage text.
    void SaveMetaCoins(const std::string& coinsStorageText);
    /// Rebuilds both cell lists from the drill merge inventory, then stores the record.
    void SaveMergeCellsData();
    /// Rebuilds inventoryCellsData whole from the inventory cells (one entry per cell, the
    /// level of its drill or 0); does not store. Without the merge inventory it keeps the list.
    void SaveInventoryCells();
    /// Rebuilds wagonCellsData from the wagon drill cells; does not store.
    void SaveWagonCells();
    void SaveUnlockedDrill(int drillId);
    void SaveDrillLevel(int level);
    void SavePurchasedDrills(int count);

    /// Stores what a run's end earns in one write of the player record.
    void SaveRunEnd(const RunEnd& end);
    /// Runs `action` once every write made so far is stored: at once when it is, else after
    /// the retry that stores it. For reports that must never claim what the save lacks.
    void WhenSaved(std::function<void()> action);
    /// Copies the store to its backup; a failure is a warning, never an interruption.
    void BackUp();

    /// Replaces the tutorial record and stores it (compact JSON).
    void SaveTutorial(const TutorialData& data);
    /// Reads "settings", or starts with the default settings when the key is absent or unreadable.
    void LoadSettingsFromPrefs();
    /// Replaces the settings record and stores it (compact JSON).
    void SaveSettings(const SettingsData& data);

    /// Stores the current local date and time under "lastSavedDate".
    void SaveDate();
    /// The stored date, or now when none (or an unreadable one) is stored.
    engine::LocalDateTime GetLastSavedDateTime() const;

    /// Keeps an unreadable stored text aside under "<key>.damaged" and logs a warning that
    /// names the key and the reason. For any record of the save that turns out damaged.
    void KeepDamagedText(const std::string& key, const std::string& text, const std::string& reason);
    /// For a record repaired member by member: keeps the original text aside as
    /// KeepDamagedText does and logs one warning for the record, naming each cause once
    /// with the number of members it repaired (list indices aside).
    void KeepRepairedText(const std::string& key, const std::string& text,
                          const std::vector<std::string>& repairs);

    void OnCreate() override;
    void OnUpdate() override;

    /// Stores the text under the first free damaged-copy key of `key` ("<key>.damaged", then
    /// "<key>.damaged-2" on, the last one replaced once all are taken); returns that key.
    static std::string KeepAside(engine::PrefsStore& prefs, const std::string& key, const std::string& text);

    /// The repairs as one text: each cause once (list indices replaced by "[i]" when it repaired
    /// several members), with its
    /// count when it repaired more than one member; at most MAX_CAUSES_SHOWN causes.
    static std::string SummariseRepairs(const std::vector<std::string>& repairs);
    static constexpr size_t MAX_CAUSES_SHOWN = 12;

  private:
    engine::PrefsStore& Prefs() const;
    /// The backup's text of a record key, when it holds one that reads.
    static std::optional<std::string> BackupText(const std::optional<engine::PrefsStore::BackupContent>& backup,
                                                 const std::string& key);
    /// Keeps the damaged text aside and warns that the backup's record is used.
    void UseBackup(const std::string& key, const std::string& damagedText, const std::string& reason);
    std::string KeepAside(const std::string& key, const std::string& text);
    void ShowUnsaved(bool unsaved);

    std::vector<std::function<void()>> _whenSaved;
    std::string _loadedPlayerText;
    float _sinceRetry = 0.0f;
    bool _warnedUnsaved = false;
};

} // namespace game
