#pragma once
// The current world and level: shows them in the menu, prepares the level manager for the
// selected level, reports level start, failure and completion to the publisher, advances
// and saves the progress when a level is won, and gives the world's difficulty factors.
#include "content/WorldConfig.h"
#include "engine/core/Component.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Button;
class Text;
} // namespace engine

namespace game {

class MapSelectorUI;
class PublisherSdk;
class WorldProgressBar;

/// A world and a level inside it, both 0-based.
struct LevelPosition {
    int worldIndex = 0;
    int levelIndex = 0;
    bool operator==(const LevelPosition&) const = default;
};

class WorldManager : public engine::Component {
  public:
    /// Level numbers reported to the publisher count five levels per world, whatever a
    /// world really holds.
    static constexpr int LEVELS_PER_WORLD = 5;

    std::vector<content::WorldConfig> worlds; // all worlds in play order, set by the scene
    PublisherSdk* sdk = nullptr;              // the safe wrapper; absent: nothing is reported
    // The menu's labels and the map's start button, set by the menus' builder; each may be absent.
    engine::Text* worldNameText = nullptr;
    engine::Text* levelNameText = nullptr;
    engine::Button* startWorldBtn = nullptr;      // shown only while the current world is on display
    MapSelectorUI* mapSelector = nullptr;         // the world map; may be absent
    WorldProgressBar* worldProgressBar = nullptr; // the levels of the world on display; may be absent

    int WorldIndex() const { return _worldIndex; }
    void SetWorldIndex(int index) { _worldIndex = index; }
    int LevelIndex() const { return _levelIndex; }
    void SetLevelIndex(int index) { _levelIndex = index; }

    /// The level's running number across worlds, from 1.
    int TotalLevel() const { return _levelIndex + _worldIndex * LEVELS_PER_WORLD + 1; }
    const content::WorldConfig& CurrentWorld() const { return worlds.at(static_cast<size_t>(_worldIndex)); }
    /// Multiplies the hit points of random and wall blocks.
    float BlockHpFactor() const { return 1.0f + 0.15f * static_cast<float>(_worldIndex); }
    /// Multiplies enemy damage and hit points.
    float EnemyStatsWorldFactor() const { return 1.0f + 0.15f * static_cast<float>(_worldIndex); }

    /// Takes the saved indices (clamped to the content) once at start-up.
    void Init(int worldIndex, int levelIndex);
    /// Shows a world and prepares one of its levels; the current world does not change.
    void SelectWorld(int worldIndex, int levelIndex);
    /// The map centred world s: show it at its saved, first or last level.
    void OnWorldSelected(int worldIndex);

    void StartLevel();
    void FailLevel();
    /// Advances to the next level (or world) and saves, then reports the win once the save
    /// is stored; the last level of the last world stays the current one.
    void CompleteLevel();

    /// Where winning the current level leads: the next level, the next world's first, or
    /// the same place after the last level of the last world.
    LevelPosition NextLevel() const;
    /// Makes `next` current without saving or reporting: for a caller that stored it
    /// together with more of what a win earns.
    void AdvanceTo(LevelPosition next);
    /// Tells the publisher that the level with this running number was won, once everything
    /// saved so far is stored.
    void ReportCompletedWhenSaved(int64_t totalLevel);

  private:
    enum class LevelReport { Started, Failed, Completed };

    static int Clamp(int value, int count);
    /// Tells the publisher the level's running number.
    void Report(LevelReport report) { Report(report, TotalLevel()); }
    void Report(LevelReport report, int64_t level);
    void SetWorldProgress(int currentIndex, int lastIndex);
    void ShowStartWorldButton(bool shown);
    void SaveProgress();
    /// Warns about, keeps aside and stores saved indices that Init had to clamp.
    void RepairSavedIndices(int savedWorld, int savedLevel);

    int _worldIndex = 0;
    int _levelIndex = 0;
};

} // namespace game
