#include "game/core/SaveLoadSystem.h"

#include "engine/core/Engine.h"
#include "engine/save/PrefsStore.h"
#include "engine/ui/Text.h"
#include "game/core/G.h"
#include "game/core/SaveRecordJson.h"
#include "game/meta/DrillersMergeInventory.h"
#include "game/meta/MergeCell.h"
#include "game/meta/MergeItemUi.h"

#include <fmt/format.h>

namespace game {

SaveLoadSystem* SaveLoadSystem::Instance() {
    return G::I ? G::I->saveSystem : nullptr;
}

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
    const std::string backup = KeepAside(key, text);
    for (const std::string& repair : repairs)
        GetEngine().GetLog().Warning(
            fmt::format("save: \"{}\" is damaged: {}; it takes its fresh value, the members that read are "
                        "kept, and the original text is kept under \"{}\"",
                        key, repair, backup));
}

namespace {
// What a record key holds. A number there (written by hand or by an old tool) cannot be a
// record; it is shown as text so that it can be kept aside like any other damaged value.
struct StoredText {
    std::string text;
    bool isNumber = false;
};

StoredText TextOf(const engine::PrefsValue& value) {
    if (const auto* s = std::get_if<std::string>(&value)) return {*s, false};
    if (const auto* i = std::get_if<int>(&value)) return {std::to_string(*i), true};
    return {fmt::format("{}", std::get<float>(value)), true};
}

constexpr const char* NUMBER_NOT_RECORD = "it holds a number instead of a record text";
} // namespace

void SaveLoadSystem::LoadPlayerDataFromPrefs() {
    playerData = PlayerData();
    _loadedPlayerText.clear();
    const auto stored = Prefs().Get(PLAYER_DATA_KEY);
    if (!stored) return;
    const StoredText value = TextOf(*stored);
    _loadedPlayerText = value.text;
    if (value.isNumber) {
        KeepDamagedText(PLAYER_DATA_KEY, value.text, NUMBER_NOT_RECORD);
        return;
    }
    auto read = PlayerDataFromJson(value.text);
    if (!read.record) {
        KeepDamagedText(PLAYER_DATA_KEY, value.text, read.error);
        return;
    }
    playerData = std::move(*read.record);
    // Start-up stores the record right after (with the coin balance), repaired.
    if (!read.repairs.empty()) KeepRepairedText(PLAYER_DATA_KEY, value.text, read.repairs);
}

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
        KeepDamagedText(TUTORIAL_DATA_KEY, value.text, read.error);
        return;
    }
    tutorialData = *read.record;
    if (!read.repairs.empty()) {
        KeepRepairedText(TUTORIAL_DATA_KEY, value.text, read.repairs);
        SaveTutorial(tutorialData);
    }
}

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

void SaveLoadSystem::SaveMergeCellsData() {
    SaveInventoryCells();
    SaveWagonCells();
    WriteInPrefs();
}

namespace {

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

void SaveLoadSystem::SaveRunEnd(const RunEnd& end) {
    if (end.nextWorldAndLevel) {
        playerData.worldIndex = end.nextWorldAndLevel->first;
        playerData.levelIndex = end.nextWorldAndLevel->second;
    }
    playerData.metaCoinsString = end.metaCoinsString;
    WriteInPrefs();
}

void SaveLoadSystem::WhenSaved(std::function<void()> action) {
    if (!Prefs().HasUnsavedWrites()) {
        action();
        return;
    }
    _whenSaved.push_back(std::move(action));
    ShowUnsaved(true);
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
        if (_whenSaved.empty()) return;
    } else {
        ShowUnsaved(true);
        _sinceRetry += GetEngine().GetTime().UnscaledDeltaTime();
        if (_sinceRetry < RETRY_SECONDS) return;
        _sinceRetry = 0.0f;
        if (!prefs.RetryUnsavedWrites()) return;
        GetEngine().GetLog().Info("save: the unsaved progress is stored now");
    }
    ShowUnsaved(false);
    const auto actions = std::move(_whenSaved);
    _whenSaved.clear();
    for (const auto& action : actions)
        action();
}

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

void SaveLoadSystem::SaveDate() {
    Prefs().SetString(LAST_SAVED_DATE, engine::Clock::Format(GetEngine().GetClock().Now()));
}

engine::LocalDateTime SaveLoadSystem::GetLastSavedDateTime() const {
    const engine::Clock& clock = GetEngine().GetClock();
    if (!Prefs().HasKey(LAST_SAVED_DATE)) return clock.Now();
    if (auto date = engine::Clock::Parse(Prefs().GetString(LAST_SAVED_DATE))) return *date;
    return clock.Now();
}

} // namespace game
