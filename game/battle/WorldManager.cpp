#include "game/battle/WorldManager.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/battle/LevelManager.h"
#include "game/core/G.h"
#include "game/core/PublisherSdk.h"
#include "game/core/SaveLoadSystem.h"
#include "game/menu/MapSelectorUI.h"
#include "game/menu/WorldProgressBar.h"

#include <fmt/format.h>

#include <algorithm>

namespace game {

int WorldManager::Clamp(int value, int count) {
    return std::clamp(value, 0, std::max(count - 1, 0));
}

void WorldManager::Init(int worldIndex, int levelIndex) {
    // The map lives in this scene as the manager does: the listener cannot outlive it.
    if (mapSelector) mapSelector->onMapSelected.AddListener([this](int world) { OnWorldSelected(world); });
    _worldIndex = Clamp(worldIndex, static_cast<int>(worlds.size()));
    if (mapSelector) mapSelector->GenerateMapPreviews(worlds, _worldIndex);
    SelectWorld(_worldIndex, levelIndex);
    if (worlds.empty()) return;
    RepairSavedIndices(worldIndex, levelIndex);
    SetWorldProgress(_levelIndex, static_cast<int>(CurrentWorld().levels.size()) - 1);
}

void WorldManager::SelectWorld(int worldIndex, int levelIndex) {
    if (worldIndex < 0 || worldIndex >= static_cast<int>(worlds.size())) {
        GetEngine().GetLog().Error(
            fmt::format("WorldManager: no world {} among {}", worldIndex, worlds.size()));
        return;
    }
    const content::WorldConfig& world = worlds[static_cast<size_t>(worldIndex)];
    const int levelCount = static_cast<int>(world.levels.size());
    _levelIndex = Clamp(levelIndex, levelCount);
    if (G::I && G::I->levelManager && levelCount > 0)
        G::I->levelManager->Setup(world.levels[static_cast<size_t>(_levelIndex)], world.levelBlocksConfig,
                                  world.enemies);
    if (worldNameText) worldNameText->SetText(fmt::format("{0}. {1}", worldIndex + 1, world.worldName));
    if (levelNameText) levelNameText->SetText(fmt::format("Level {0}/{1}", _levelIndex + 1, levelCount));
}

void WorldManager::OnWorldSelected(int worldIndex) {
    if (worldIndex < 0 || worldIndex >= static_cast<int>(worlds.size())) return;
    // The saved indices are clamped as Init clamps them: a record beyond the content would
    // otherwise show the current world as passed and hide its start button for good.
    int savedWorld = _worldIndex;
    int savedLevel = _levelIndex;
    if (const SaveLoadSystem* save = SaveLoadSystem::Instance()) {
        savedWorld = Clamp(save->playerData.worldIndex, static_cast<int>(worlds.size()));
        savedLevel = Clamp(save->playerData.levelIndex,
                           static_cast<int>(worlds[static_cast<size_t>(savedWorld)].levels.size()));
    }
    const int levelCount = static_cast<int>(worlds[static_cast<size_t>(worldIndex)].levels.size());

    ShowStartWorldButton(false);
    int levelToShow = 0;
    if (worldIndex == savedWorld) {
        ShowStartWorldButton(true);
        SetWorldProgress(savedLevel, levelCount - 1);
        levelToShow = savedLevel;
    } else {
        // A passed world shows as complete on its last level, a locked one at its first.
        const bool passed = worldIndex < savedWorld;
        SetWorldProgress(passed ? LEVELS_PER_WORLD : -1, levelCount);
        levelToShow = passed ? LEVELS_PER_WORLD - 1 : 0;
    }
    SelectWorld(worldIndex, levelToShow);
}

void WorldManager::StartLevel() {
    Report(LevelReport::Started);
}

void WorldManager::FailLevel() {
    Report(LevelReport::Failed);
}

void WorldManager::CompleteLevel() {
    if (worlds.empty()) {
        Report(LevelReport::Completed);
        return;
    }
    const int64_t won = TotalLevel();
    AdvanceTo(NextLevel());
    SaveProgress();
    ReportCompletedWhenSaved(won);
}

LevelPosition WorldManager::NextLevel() const {
    LevelPosition next{_worldIndex, _levelIndex};
    if (worlds.empty()) return next;
    const bool lastWorld = _worldIndex == static_cast<int>(worlds.size()) - 1;
    const bool lastLevel = _levelIndex == static_cast<int>(CurrentWorld().levels.size()) - 1;
    if (lastWorld && lastLevel) return next;
    ++next.levelIndex;
    if (next.levelIndex >= static_cast<int>(CurrentWorld().levels.size())) {
        ++next.worldIndex;
        next.levelIndex = 0;
    }
    return next;
}

void WorldManager::AdvanceTo(LevelPosition next) {
    _worldIndex = next.worldIndex;
    _levelIndex = next.levelIndex;
}

void WorldManager::ReportCompletedWhenSaved(int64_t totalLevel) {
    // A report must never claim what the save does not hold: while a write waits for its
    // retry, so does the report. The SDK outlives the scene, this manager may not.
    PublisherSdk* publisher = sdk;
    if (!publisher) return;
    if (SaveLoadSystem* save = SaveLoadSystem::Instance())
        save->WhenSaved([publisher, totalLevel] { publisher->NotifyLevelCompleted(totalLevel); });
    else
        publisher->NotifyLevelCompleted(totalLevel);
}

void WorldManager::Report(LevelReport report, int64_t level) {
    // The scene hands over the safe wrapper of the SDK: an error there is logged and the
    // game goes on as if the report had been made.
    if (!sdk) return;
    switch (report) {
    case LevelReport::Started:
        sdk->NotifyLevelStarted(level);
        break;
    case LevelReport::Failed:
        sdk->NotifyLevelFailed(level);
        break;
    case LevelReport::Completed:
        sdk->NotifyLevelCompleted(level);
        break;
    }
}

void WorldManager::RepairSavedIndices(int savedWorld, int savedLevel) {
    // Indices beyond the content come from a damaged or hand-edited save (or content that
    // lost levels): the clamped ones are used, said once, and stored.
    std::vector<std::string> repairs;
    if (savedWorld != _worldIndex)
        repairs.push_back(
            fmt::format("member \"worldIndex\" is {}, outside the worlds 0 to {}; it becomes {}", savedWorld,
                        worlds.size() - 1, _worldIndex));
    if (savedLevel != _levelIndex)
        repairs.push_back(
            fmt::format("member \"levelIndex\" is {}, outside the levels 0 to {} of world {}; it "
                        "becomes {}",
                        savedLevel, CurrentWorld().levels.size() - 1, _worldIndex, _levelIndex));
    SaveLoadSystem* save = SaveLoadSystem::Instance();
    if (repairs.empty() || !save) return;
    save->KeepRepairedText(SaveLoadSystem::PLAYER_DATA_KEY, save->LoadedPlayerText(), repairs);
    save->SaveWorldAndLevelId(_worldIndex, _levelIndex);
}

void WorldManager::SetWorldProgress(int currentIndex, int lastIndex) {
    if (worldProgressBar) worldProgressBar->SetProgress(currentIndex, lastIndex);
}

void WorldManager::ShowStartWorldButton(bool shown) {
    if (startWorldBtn) startWorldBtn->Object().SetActive(shown);
}

void WorldManager::SaveProgress() {
    if (SaveLoadSystem* save = SaveLoadSystem::Instance())
        save->SaveWorldAndLevelId(_worldIndex, _levelIndex);
}

} // namespace game
