#pragma once
// The run level and its experience curve: leaving level 1 takes 50, and after reaching level
// L the next one takes 40 × L − 10. One large gain may raise several levels, one event each.
#include "engine/core/Event.h"

namespace game {

class Level {
  public:
    static constexpr int FIRST_LEVEL_EXP = 50;

    static int ExpToLeave(int level) { return level <= 1 ? FIRST_LEVEL_EXP : 40 * level - 10; }

    int CurrentLevel = 1;
    int CurrentExp = 0;
    int NextLevelExp = FIRST_LEVEL_EXP;
    /// The new level; listeners run while CurrentExp still holds the whole gain.
    engine::Event<int> LevelUpEvent;

    void AddExp(int exp) {
        CurrentExp += exp;
        while (CurrentExp >= NextLevelExp) {
            ++CurrentLevel;
            LevelUpEvent.Invoke(CurrentLevel);
            CurrentExp -= NextLevelExp;
            NextLevelExp = ExpToLeave(CurrentLevel);
        }
    }
};

} // namespace game
