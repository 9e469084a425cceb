#pragma once
// Everything the designers set, loaded and checked as a whole before the game starts. A bad
// file gives one ContentError and nothing half-loaded.
#include "content/EnemyModelConfig.h"
#include "content/MetaConfig.h"
#include "content/TerrainConfig.h"
#include "content/TrainConfig.h"
#include "content/TutorialConfig.h"
#include "content/WeaponsConfig.h"
#include "content/WorldConfig.h"

#include <optional>
#include <string>
#include <vector>

namespace content {

/// What is wrong with the content: the file, the place inside it and the problem.
struct ContentError {
    std::string file;
    std::string path; // "$" is the whole document, "$.worlds[0].levels[2]" a value inside it
    std::string message;

    /// "<file>: <path>: <message>", the one line a host prints.
    std::string ToString() const;
};

struct GameContent {
    std::vector<WorldConfig> worlds; // in play order, never empty once loaded
    TerrainConfig terrain;
    TrainConfig train;
    WeaponsConfig weapons;
    EnemiesContent enemies; // the models every world's enemy kinds name
    TutorialConfig tutorial;
    DrillersMergeConfig drills; // the drill levels of the merge inventory
    ShopConfig shop;            // the train shop's upgrades
};

struct ContentLoadResult {
    std::optional<GameContent> content; // set when loading succeeded
    std::optional<ContentError> error;  // set when it failed

    bool Ok() const { return content.has_value(); }
};

/// The content folder of the source tree, used when the host names none.
std::string DefaultContentDir();

/// Reads and checks worlds.json, terrain.json, train.json, enemies.json, weapons.json,
/// drills.json, shop.json and tutorial.json in dir. soundTypes are the sound names the weapons
/// may play; empty skips that check.
ContentLoadResult LoadGameContent(const std::string& dir, const std::vector<std::string>& soundTypes = {});

/// One content file checked on its own, as LoadGameContent reads it: its problem, or nothing.
/// For tools and fuzzing, which look at one file at a time.
std::optional<ContentError> CheckWorldsFile(const std::string& file);
std::optional<ContentError> CheckTerrainFile(const std::string& file);
std::optional<ContentError> CheckTrainFile(const std::string& file);
std::optional<ContentError> CheckTutorialFile(const std::string& file);
std::optional<ContentError> CheckDrillsFile(const std::string& file);
std::optional<ContentError> CheckShopFile(const std::string& file);

} // namespace content
