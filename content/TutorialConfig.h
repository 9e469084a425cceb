#pragma once
// The guided first steps as the designers set them: four stages, each a list of steps that
// point at controls of the built scene by object name. The scene builder turns the names into
// the controls themselves; a name it cannot find is a content error.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace content {

/// The stages of the tutorial; each runs at most once per player. Saved flags are per stage,
/// not by value, so the values only have to stay stable for the designers' files.
enum class TutorialStage : int {
    DrillMenu = 0,
    WeaponsMenu = 1,
    StartBattle = 2,
    DrillBoost = 3,
};

const char* TutorialStageName(TutorialStage stage);
std::optional<TutorialStage> ParseTutorialStage(std::string_view name);
/// "DrillMenu, WeaponsMenu, StartBattle, DrillBoost", for messages.
std::string TutorialStageNames();

/// The names of the steps the game itself completes when the player does what they ask (a
/// merge, a drill set on a wagon, the wheel's copies on their cards). A waiting step that is
/// not completed by a click must have one of these names.
inline constexpr std::array<std::string_view, 3> GAME_COMPLETED_STEPS{"MergeDrill", "SetDrill", "CollectCards"};

struct TutorialStepConfig {
    static constexpr size_t MAX_TEXT = 60; // characters: two short lines at most
    std::string stepName;                  // how other code completes the step ("MergeDrill"); may be empty
    std::string target;                    // object name of the control the hole is cut around
    std::vector<std::string> alsoInHole;   // controls the hole covers too (both ends of a drag)
    bool enablePointer = true;             // show the pointer icon
    bool hideOverlay = false;              // no dimmed background: hole and pointer only
    std::string cycleFrom;                 // with cycleTo: the pointer swings between these two controls
    std::string cycleTo;
    float cycleSpeed = 1.0f;      // full sweeps per second
    bool waitForCondition = true; // false: the step shows and ends in the same frame
    bool completeByClick = false; // a click on the target's button completes the step
    double requiredCoins = 0.0;   // the coin balance is raised to this when it is lower
    std::string text;             // the step's line beside the hole; empty shows none
    std::string path;             // where the step sits in its file, for messages

    bool UseCycle() const { return !cycleFrom.empty(); }
};

struct TutorialSequenceConfig {
    TutorialStage stage = TutorialStage::DrillMenu;
    std::vector<TutorialStepConfig> steps;
    float delay = 0.0f; // seconds of game time between the last step and the follow-up stage
    std::string path;
};

struct TutorialConfig {
    std::string file; // the file it was read from, for the scene builder's messages
    std::vector<TutorialSequenceConfig> sequences; // each stage at most once

    const TutorialSequenceConfig* Find(TutorialStage stage) const;
};

} // namespace content
