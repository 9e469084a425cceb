#pragma once
// The tutorial record, saved whole as JSON under "tutorial_data". All flags start false.

namespace game {

struct TutorialData {
    bool startBattle = false;
    bool drillMenu = false;
    bool weaponsMenu = false;
    bool firstSessionCompleted = false; ///< the battle menu has been opened once
    bool drillBoost = false;
    bool operator==(const TutorialData&) const = default;
};

} // namespace game
