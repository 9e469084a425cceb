/*
 * Loads the saved records, repairs what can be repaired and writes changes back to the preference
 * store as JSON text. Each load starts from a default record and parses the stored text; when that
 * fails, KeepAside copies the bad text to a spare key, and the backup (for player and tutorial) or
 * the defaults take over. FitRanges then limits the player record's members, and RepairShopCounts,
 * which reads playerData, has to run after that load. Saving changes the record in memory first
 * and then serialises it whole. OnUpdate retries refused writes and afterwards releases the
 * actions queued by WhenSaved.
 */
#include "game/core/SaveLoadSystem.h"

#include "engine/core/Engine.h"
#include "engine/save/PrefsStore.h"
#include "engine/ui/Text.h"
#include "game/core/G.h"
#include "game/core/SaveRecordJson.h"
#include "game/meta/DrillersMergeInventory.h"
#include "game/meta/MergeCell.h"
#include "game/meta/MergeItemUi.h"

#include <algorithm>
#include <cctype>
#include <fmt/format.h>

namespace game {

SaveLoadSystem* SaveLoadSystem::Instance() {
    return G::I ? G::I->saveSystem : nullptr;
}

// Hands out a reference, not a copy: the fallback is a static that lives to the end of the
// program, while the live record is a member of the save system and is valid only as long as that
// exists.
const SettingsData& SaveLoadSystem::CurrentSettings() {
    static const SettingsData defaults;
    const SaveLoadSystem* save = Instance();
    return save ? save->settingsData : defaults;
}

engine::PrefsStore& SaveLoadSystem::Prefs() const {
    return GetEngine().Prefs();
}

std::string SaveLoadSystem::KeepAside(const std::string& key, const std::string& text) {
    return KeepAside(Prefs(), key, text);
}

// Finding the same text returns its name without a write, so a record that stays unreadable over
// several starts takes one slot, not all five.
std::string SaveLoadSystem::KeepAside(engine::PrefsStore& prefs, const std::string& key,
                                      const std::string& text) {
    // The first copy keeps its old name; later ones are numbered. The first copies are never
    // replaced: once all are taken, the last one holds the latest damage.
    std::string slot;
    for (int n = 1; n <= MAX_DAMAGED_COPIES; ++n) {
        const std::string name =
            n == 1 ? key + DAMAGED_SUFFIX : fmt::format("{}{}-{}", key, DAMAGED_SUFFIX, n);
        const auto held = prefs.Get(name);
        if (held && std::holds_alternative<std::string>(*held) && std::get<std::string>(*held) == text)
            return name; // this very text is kept already
        // The scan goes on after a free name is found, since the same text may still sit under a
        // later one.
        if (!held && slot.empty()) slot = name;
        if (n == MAX_DAMAGED_COPIES && slot.empty()) slot = name;
    }
    prefs.SetString(slot, text);
    return slot;
}

void SaveLoadSystem::KeepDamagedText(const std::string& key, const std::string& text,
                                     const std::string& reason) {
    const std::string backup = KeepAside(key, text);
    GetEngine().GetLog().Warning(
        fmt::format("save: \"{}\" cannot be read ({}); its text is kept under \"{}\" and a "
                    "fresh record is used",
                    key, reason, backup));
}

void SaveLoadSystem::KeepRepairedText(const std::string& key, const std::string& text,
                                      const std::vector<std::string>& repairs) {
    if (repairs.empty()) return;
    const std::string backup = KeepAside(key, text);
    GetEngine().GetLog().Warning(
        fmt::format("save: \"{}\" is damaged: {}; the members named take their fresh or nearest allowed "
                    "values, the members that read are kept, and the original text is kept under \"{}\"",
                    key, SummariseRepairs(repairs), backup));
}

// Groups repairs by their text with list indices blanked: "cells[3] bad" and "cells[7] bad" both
// become "cells[i] bad" and count as one cause of 2 members. Texts that differ elsewhere, for
// example in the value they report, stay separate causes. Causes keep the order in which they
// first appear.
std::string SaveLoadSystem::SummariseRepairs(const std::vector<std::string>& repairs) {
    // A list of ten thousand bad entries is one cause, said once with its count.
    std::vector<std::pair<std::string, size_t>> causes;
    std::vector<std::string> firsts; // each cause as its first repair said it
    for (const std::string& repair : repairs) {
        std::string cause;
        cause.reserve(repair.size());
        for (size_t i = 0; i < repair.size(); ++i) {
            if (repair[i] == '[') {
                size_t end = i + 1;
                // The cast matters: isdigit is undefined for a negative char, which a byte of
                // UTF-8 text can be.
                while (end < repair.size() && std::isdigit(static_cast<unsigned char>(repair[end])))
                    ++end;
                if (end > i + 1 && end < repair.size() && repair[end] == ']') {
                    cause += "[i]";
                    i = end;
                    continue;
                }
            }
            cause += repair[i];
        }
        const auto it = std::find_if(causes.begin(), causes.end(), [&](const auto& c) { return c.first == cause; });
        if (it != causes.end()) {
            ++it->second;
        } else {
            causes.emplace_back(std::move(cause), 1);
            firsts.push_back(repair);
        }
    }
    std::string text;
    for (size_t i = 0; i < causes.size() && i < MAX_CAUSES_SHOWN; ++i) {
        const auto& [cause, count] = causes[i];
        // A cause seen once is shown in its first wording, so its real index survives; the "[i]"
        // form is used from 2 members on.
        text += (text.empty() ? "" : "; ") + (count > 1 ? cause : firsts[i]);
        if (count > 1) text += fmt::format(" ({} members)", count);
    }
    if (causes.size() > MAX_CAUSES_SHOWN)
        text += fmt::format("; and {} more causes", causes.size() - MAX_CAUSES_SHOWN);
    return text;
}

std::optional<std::string> SaveLoadSystem::BackupText(const std::optional<engine::PrefsStore::BackupContent>& backup,
                                                      const std::string& key) {
    if (!backup) return std::nullopt;
    for (const auto& [name, value] : backup->entries)
        if (name == key)
            if (const auto* text = std::get_if<std::string>(&value)) return *text;
    return std::nullopt;
}

void SaveLoadSystem::UseBackup(const std::string& key, const std::string& damagedText, const std::string& reason) {
    const std::string aside = KeepAside(key, damagedText);
    GetEngine().GetLog().Warning(
        fmt::format("save: \"{}\" cannot be read ({}); its text is kept under \"{}\" and the record of the "
                    "backup is used: what was saved after the backup was taken is lost",
                    key, reason, aside));
}

namespace {
// What a record key holds. A number there (written by hand or by an old tool) cannot be a
// record; it is shown as text so that it can be kept aside like any other damaged value.
struct StoredText {
    std::string text;
    bool isNumber = false;
};

// The flag has to travel with the text, since the string "5" and the number 5 give the same text.
// The last line relies on string, int and float being the only types a value can have: std::get
// would throw for another one.
StoredText TextOf(const engine::PrefsValue& value) {
    if (const auto* s = std::get_if<std::string>(&value)) return {*s, false};
    if (const auto* i = std::get_if<int>(&value)) return {std::to_string(*i), true};
    return {fmt::format("{}", std::get<float>(value)), true};
}

constexpr const char* NUMBER_NOT_RECORD = "it holds a number instead of a record text";
} // namespace

// Once a value is found there are three outcomes: its text parses, it does not but the backup's
// does, or neither does and the fresh record assigned first stays. The record that is used passes
// FitRanges in both good cases.
void SaveLoadSystem::LoadPlayerDataFromPrefs(const SaveLimits& limits) {
    playerData = PlayerData();
    _loadedPlayerText.clear();
    const auto stored = Prefs().Get(PLAYER_DATA_KEY);
    if (!stored) return;
    const StoredText value = TextOf(*stored);
    // Set before parsing, so it holds the stored text even when that is unreadable and the
    // backup's record is used.
    _loadedPlayerText = value.text;
    auto read = value.isNumber ? RecordRead<PlayerData>{std::nullopt, NUMBER_NOT_RECORD, {}}
                               : PlayerDataFromJson(value.text);
    if (!read.record) {
        // The newest good record is the backup's: the shop counts go back with it, so that
        // they keep agreeing with the record.
        const std::optional<engine::PrefsStore::BackupContent> backup = Prefs().ReadBackup();
        const std::optional<std::string> backupText = BackupText(backup, PLAYER_DATA_KEY);
        auto restored = backupText ? PlayerDataFromJson(*backupText) : RecordRead<PlayerData>{};
        if (restored.record) {
            UseBackup(PLAYER_DATA_KEY, value.text, read.error);
            playerData = std::move(*restored.record);
            FitRanges(playerData, limits, restored.repairs);
            KeepRepairedText(PLAYER_DATA_KEY, *backupText, restored.repairs);
            // Only whole-number counts are copied; a backup value of another type is passed over,
            // and the count in the store stays for RepairShopCounts to judge.
            for (const auto& [name, kept] : backup->entries)
                if (name.starts_with("level_upgrade_") && std::holds_alternative<int>(kept))
                    Prefs().SetInt(name, std::get<int>(kept));
            return;
        }
        KeepDamagedText(PLAYER_DATA_KEY, value.text, read.error);
        return;
    }
    playerData = std::move(*read.record);
    FitRanges(playerData, limits, read.repairs);
    // Start-up stores the record right after (with the coin balance), repaired.
    if (!read.repairs.empty()) KeepRepairedText(PLAYER_DATA_KEY, value.text, read.repairs);
}

// An empty text gives a fresh tutorial without a warning, whereas the player record's loader hands
// an empty text to the parser like any other.
void SaveLoadSystem::LoadTutorialFromPrefs() {
    tutorialData = TutorialData();
    const auto stored = Prefs().Get(TUTORIAL_DATA_KEY);
    if (!stored) return;
    const StoredText value = TextOf(*stored);
    if (value.isNumber) {
        KeepDamagedText(TUTORIAL_DATA_KEY, value.text, NUMBER_NOT_RECORD);
        return;
    }
    if (value.text.empty()) return;
    auto read = TutorialDataFromJson(value.text);
    if (!read.record) {
        if (const std::optional<std::string> backup = BackupText(Prefs().ReadBackup(), TUTORIAL_DATA_KEY)) {
            if (auto restored = TutorialDataFromJson(*backup); restored.record) {
                UseBackup(TUTORIAL_DATA_KEY, value.text, read.error);
                // Replaces both the record in memory and the bad text in the store, so the next
                // start reads good text; UseBackup has already put the bad text aside.
                SaveTutorial(*restored.record);
                return;
            }
        }
        KeepDamagedText(TUTORIAL_DATA_KEY, value.text, read.error);
        return;
    }
    tutorialData = *read.record;
    if (!read.repairs.empty()) {
        KeepRepairedText(TUTORIAL_DATA_KEY, value.text, read.repairs);
        SaveTutorial(tutorialData);
    }
}

namespace {

/// Cuts a list of cells to the cells there are; one repair for what it leaves out.
void FitCells(std::vector<MergeCellData>& cells, int count, const char* name, std::vector<std::string>& repairs) {
    if (count < 0 || cells.size() <= static_cast<size_t>(count)) return;
    const size_t beyond = cells.size() - static_cast<size_t>(count);
    // Counted before the resize drops the entries: with 12 entries for 10 cells, the 2 from index
    // 10 on are checked for a drill.
    const size_t drills = static_cast<size_t>(std::count_if(cells.begin() + count, cells.end(),
                                                            [](const MergeCellData& c) { return c.drillLevel > 0; }));
    repairs.push_back(fmt::format("member \"{}\" holds {} entries for {} cells; the {} beyond are left out ({} of "
                                  "them with a drill)",
                                  name, cells.size(), count, beyond, drills));
    cells.resize(static_cast<size_t>(count));
}

// Empties a cell rather than lowering its drill: with a top level of 10, a stored 12 becomes 0,
// not 10. Each such cell adds its own repair, and SummariseRepairs later joins those that report
// the same level.
void FitLevels(std::vector<MergeCellData>& cells, int top, const char* name, std::vector<std::string>& repairs) {
    if (top < 0) return;
    for (size_t i = 0; i < cells.size(); ++i)
        if (cells[i].drillLevel > top) {
            repairs.push_back(fmt::format("member \"{}[{}].drillLevel\" is {}, above the top drill level {}; the "
                                          "cell becomes empty",
                                          name, i, cells[i].drillLevel, top));
            cells[i].drillLevel = 0;
        }
}

void AtMost(int& value, int top, const char* name, std::vector<std::string>& repairs) {
    if (top < 0 || value <= top) return;
    repairs.push_back(fmt::format("member \"{}\" is {}, above {}; it becomes {}", name, value, top, top));
    value = top;
}

} // namespace

// The order of steps matters: surplus wagons and cells are cut before tiers and levels are
// checked, so nothing is reported for entries that are dropped anyway. Each change adds a repair
// to the caller's list and the logging is left to the caller, so this needs no store.
void SaveLoadSystem::FitRanges(PlayerData& d, const SaveLimits& limits, std::vector<std::string>& repairs) {
    if (limits.maxWagons > 0 && d.wagons.size() > static_cast<size_t>(limits.maxWagons)) {
        repairs.push_back(fmt::format("member \"wagons\" holds {} wagons, a train has at most {}; the rest are "
                                      "left out",
                                      d.wagons.size(), limits.maxWagons));
        d.wagons.resize(static_cast<size_t>(limits.maxWagons));
    }
    // The train has one tier: the first wagon's, as the shop reads it.
    if (!d.wagons.empty()) {
        // The first wagon is limited before the others are compared with it. With a top tier of 3,
        // stored tiers 5, 2, 3 become 3, 3, 3 with two repairs.
        AtMost(d.wagons.front().tier, limits.topWagonTier, "wagons[0].tier", repairs);
        for (size_t i = 1; i < d.wagons.size(); ++i)
            if (d.wagons[i].tier != d.wagons.front().tier) {
                repairs.push_back(fmt::format("member \"wagons[{}].tier\" is {}, not the train's tier {}; it "
                                              "becomes {}",
                                              i, d.wagons[i].tier, d.wagons.front().tier, d.wagons.front().tier));
                d.wagons[i].tier = d.wagons.front().tier;
            }
    }
    if (limits.topDrillLevel >= 1) {
        // The shop sells drills of drillLevel + 1, which must be a level there is.
        AtMost(d.drillLevel, limits.topDrillLevel - 1, "drillLevel", repairs);
        // This member is compared with the top level itself: with a top of 10, drillLevel stops at
        // 9 but this one may reach 10.
        AtMost(d.lastUnlockedDrill, limits.topDrillLevel, "lastUnlockedDrill", repairs);
    }
    // The full number would already have raised the level, so 5 drills per level allow at most 4
    // here. A result of 0 gives a top of -1, which AtMost takes as unknown and skips.
    if (limits.drillsPerLevel) AtMost(d.purchasedDrill, limits.drillsPerLevel() - 1, "purchasedDrill", repairs);
    FitCells(d.inventoryCellsData, limits.inventoryCells, "inventoryCellsData", repairs);
    FitCells(d.wagonCellsData, limits.wagonCells, "wagonCellsData", repairs);
    FitLevels(d.inventoryCellsData, limits.topDrillLevel, "inventoryCellsData", repairs);
    FitLevels(d.wagonCellsData, limits.topDrillLevel, "wagonCellsData", repairs);
    if (!limits.weaponKinds.empty()) {
        // Kept entries go to a new list instead of being erased in place, so that i in each repair
        // is still the index in the stored record.
        std::vector<WeaponData> kept;
        for (size_t i = 0; i < d.weaponsData.size(); ++i) {
            const WeaponData& w = d.weaponsData[i];
            if (std::find(limits.weaponKinds.begin(), limits.weaponKinds.end(), w.weaponType) ==
                limits.weaponKinds.end()) {
                repairs.push_back(fmt::format("member \"weaponsData[{}].weaponType\" is {}, a kind without a card "
                                              "(left out)",
                                              i, static_cast<int>(w.weaponType)));
                continue;
            }
            kept.push_back(w);
        }
        d.weaponsData = std::move(kept);
    }
}

void SaveLoadSystem::RepairShopCounts() {
    const PlayerData& d = playerData;
    // The shop's counts price the next purchase; they follow the record, which holds what
    // was bought. The drill count has no member to follow and only needs to be a count.
    std::vector<std::string> counts;
    // With an expected value the stored count has to equal it; without one it only has to be a
    // whole number of 0 or more, so -3 becomes 0 and 4 stays. A value of another type has no int
    // to keep and takes the expected value or 0. A count that already fits is neither written nor
    // reported.
    const auto fitCount = [&](int type, std::optional<int> expected, const std::string& because) {
        const std::string key = fmt::format(SHOP_COUNT_KEY_FORMAT, type);
        const std::optional<engine::PrefsValue> stored = Prefs().Get(key);
        if (!stored) {
            if (expected && *expected != 0) {
                counts.push_back(fmt::format("\"{}\" is missing, {}; it becomes {}", key, because, *expected));
                Prefs().SetInt(key, *expected);
            }
            return;
        }
        const int* value = std::get_if<int>(&*stored);
        const int target = expected ? *expected : (value ? std::max(*value, 0) : 0);
        if (value && *value == target) return;
        counts.push_back(fmt::format("\"{}\" is {}{}; it becomes {}", key, value ? std::to_string(*value) : TextOf(*stored).text + " (not a whole number)",
                                     expected ? ", " + because : std::string(value ? ", below 0" : ""), target));
        Prefs().SetInt(key, target);
    };
    const int wagons = static_cast<int>(d.wagons.size());
    fitCount(0, wagons - 1, fmt::format("the train has {} wagons", wagons));
    fitCount(1, d.GetCurrentWagonTier(), fmt::format("the train's tier is {}", d.GetCurrentWagonTier()));
    fitCount(2, std::nullopt, "");
    if (!counts.empty())
        GetEngine().GetLog().Warning("save: the shop's purchase counts are repaired: " + SummariseRepairs(counts));
}

// Goes to the defaults without trying the backup, unlike the player and tutorial records; an
// unreadable text is still kept aside. An empty text is treated like an absent key and not
// reported.
void SaveLoadSystem::LoadSettingsFromPrefs() {
    settingsData = SettingsData();
    const auto stored = Prefs().Get(SETTINGS_KEY);
    if (!stored) return;
    const StoredText value = TextOf(*stored);
    if (value.isNumber) {
        KeepDamagedText(SETTINGS_KEY, value.text, NUMBER_NOT_RECORD);
        return;
    }
    if (value.text.empty()) return;
    auto read = SettingsDataFromJson(value.text);
    if (!read.record) {
        KeepDamagedText(SETTINGS_KEY, value.text, read.error);
        return;
    }
    settingsData = *read.record;
    if (!read.repairs.empty()) {
        KeepRepairedText(SETTINGS_KEY, value.text, read.repairs);
        SaveSettings(settingsData);
    }
}

// Stores the whole record, so a member changed earlier without a write of its own, as by
// SaveInventoryCells, goes out with the next call from any save method.
void SaveLoadSystem::WriteInPrefs() {
    Prefs().SetString(PLAYER_DATA_KEY, PlayerDataToJson(playerData));
}

void SaveLoadSystem::SavePlayerWagons(std::vector<WagonData> wagonsData) {
    playerData.wagons = std::move(wagonsData);
    WriteInPrefs();
}

void SaveLoadSystem::SaveWorldAndLevelId(int worldIndex, int levelIndex) {
    playerData.worldIndex = worldIndex;
    playerData.levelIndex = levelIndex;
    WriteInPrefs();
}

void SaveLoadSystem::SaveWeaponUpgrades(std::vector<WeaponData> weaponsData) {
    playerData.weaponsData = std::move(weaponsData);
    WriteInPrefs();
}

void SaveLoadSystem::SaveMetaCoins(const BigValue& coins) {
    SaveMetaCoins(coins.ToStorageString());
}

void SaveLoadSystem::SaveMetaCoins(const std::string& coinsStorageText) {
    playerData.metaCoinsString = coinsStorageText;
    WriteInPrefs();
}

// Both lists are rebuilt before the single write. With a write after each, a stored record could
// hold a drill moved between inventory and wagons twice or not at all.
void SaveLoadSystem::SaveMergeCellsData() {
    SaveInventoryCells();
    SaveWagonCells();
    WriteInPrefs();
}

namespace {

// The position in the result is the cell's position, so an empty or null cell still gets an entry
// with level 0; leaving it out would shift the cells behind it.
std::vector<MergeCellData> CellsData(const std::vector<MergeCell*>& cells) {
    std::vector<MergeCellData> data;
    data.reserve(cells.size());
    for (const MergeCell* cell : cells)
        data.emplace_back(cell && cell->CurrentItem() ? cell->CurrentItem()->Lvl : 0);
    return data;
}

} // namespace

void SaveLoadSystem::SaveInventoryCells() {
    // Without the merge inventory there are no cells to read, and the saved list stays as
    // it is rather than being emptied.
    if (!G::I || !G::I->drillMergeInventory) return;
    playerData.inventoryCellsData = CellsData(G::I->drillMergeInventory->GetCells());
}

void SaveLoadSystem::SaveWagonCells() {
    if (!G::I || !G::I->drillMergeInventory) return;
    playerData.wagonCellsData = CellsData(G::I->drillMergeInventory->GetWagonCells());
}

void SaveLoadSystem::SaveUnlockedDrill(int drillId) {
    playerData.lastUnlockedDrill = drillId;
    WriteInPrefs();
}

void SaveLoadSystem::SaveDrillLevel(int level) {
    playerData.drillLevel = level;
    WriteInPrefs();
}

void SaveLoadSystem::SavePurchasedDrills(int count) {
    playerData.purchasedDrill = count;
    WriteInPrefs();
}

// The batch object lives until the function returns, so the write falls inside it and under its
// durable setting. Coins and the next level share that write: a stored record cannot hold the new
// level without its coins. After a loss the world and level stay as they are.
void SaveLoadSystem::SaveRunEnd(const RunEnd& end) {
    // What a run earns must outlive a power loss, not only a killed process.
    engine::PrefsBatch batch(Prefs(), engine::Durability::Durable);
    if (end.nextWorldAndLevel) {
        playerData.worldIndex = end.nextWorldAndLevel->first;
        playerData.levelIndex = end.nextWorldAndLevel->second;
    }
    playerData.metaCoinsString = end.metaCoinsString;
    WriteInPrefs();
}

// May run the action before it returns, so a caller must not count on it being deferred. Queued
// actions run later from OnUpdate, in the order in which they were added.
void SaveLoadSystem::WhenSaved(std::function<void()> action) {
    if (!Prefs().HasUnsavedWrites()) {
        action();
        return;
    }
    _whenSaved.push_back(std::move(action));
    // Inside an action's batch the writes are only waiting for its end, not refused.
    if (!Prefs().UnsavedReason().empty()) ShowUnsaved(true);
}

void SaveLoadSystem::BackUp() {
    std::string error;
    if (!Prefs().Backup(error)) GetEngine().GetLog().Warning("save: no backup: " + error);
}

void SaveLoadSystem::OnCreate() {
    // A scene load is a pause for the player anyway: fold the store's log into its file here,
    // so the file alone holds every save.
    std::string error;
    if (!Prefs().Checkpoint(error)) GetEngine().GetLog().Warning("save: " + error);
    ShowUnsaved(Prefs().HasUnsavedWrites());
}

void SaveLoadSystem::OnUpdate() {
    engine::PrefsStore& prefs = Prefs();
    if (!prefs.HasUnsavedWrites()) {
        // Actions waiting with nothing unsaved are released below without a retry: the write went
        // through another way, such as the end of a batch.
        if (_whenSaved.empty()) return;
    } else {
        ShowUnsaved(true);
        // Unscaled time keeps the retries going while the game's time is slowed or paused.
        _sinceRetry += GetEngine().GetTime().UnscaledDeltaTime();
        if (_sinceRetry < RETRY_SECONDS) return;
        _sinceRetry = 0.0f;
        if (!prefs.RetryUnsavedWrites()) return;
        GetEngine().GetLog().Info("save: the unsaved progress is stored now");
    }
    ShowUnsaved(false);
    // Taken out of the member before running, because an action may call WhenSaved again and add
    // to _whenSaved during the loop. The clear is needed since a moved-from vector has no
    // guaranteed content.
    const auto actions = std::move(_whenSaved);
    _whenSaved.clear();
    for (const auto& action : actions)
        action();
}

// Called every frame while a write waits, yet it warns once per spell: the flag remembers the last
// state, and a call with false arms the warning again. The warning comes before the null check, so
// it appears even without a status text in the scene.
void SaveLoadSystem::ShowUnsaved(bool unsaved) {
    if (unsaved && !_warnedUnsaved)
        GetEngine().GetLog().Warning("save: a write failed and is retried: " + Prefs().UnsavedReason());
    _warnedUnsaved = unsaved;
    if (!saveStatusText) return;
    if (unsaved) saveStatusText->SetText(UNSAVED_MESSAGE);
    saveStatusText->Object().SetActive(unsaved);
}

void SaveLoadSystem::SaveTutorial(const TutorialData& data) {
    tutorialData = data;
    Prefs().SetString(TUTORIAL_DATA_KEY, TutorialDataToJson(data));
}

void SaveLoadSystem::SaveSettings(const SettingsData& data) {
    settingsData = data;
    Prefs().SetString(SETTINGS_KEY, SettingsDataToJson(data));
}

// The text has to stay readable by Clock::Parse, which GetLastSavedDateTime uses; one that is not
// would silently count as now.
void SaveLoadSystem::SaveDate() {
    Prefs().SetString(LAST_SAVED_DATE, engine::Clock::Format(GetEngine().GetClock().Now()));
}

// An absent or unparsable date gives the present, so a caller that measures the time since the
// last save gets about none instead of a huge span.
engine::LocalDateTime SaveLoadSystem::GetLastSavedDateTime() const {
    const engine::Clock& clock = GetEngine().GetClock();
    if (!Prefs().HasKey(LAST_SAVED_DATE)) return clock.Now();
    if (auto date = engine::Clock::Parse(Prefs().GetString(LAST_SAVED_DATE))) return *date;
    return clock.Now();
}

} // namespace game
