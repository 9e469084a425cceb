#pragma once
// The run's experience: killed enemies drop gems that hop and fly to the collector on screen,
// each adding its value when it lands; the experience bar follows, and every run level gained
// opens the card offer. It also charges the drill boost button steadily while the run is not
// paused.
#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "game/core/BigValue.h"
#include "game/progression/Level.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace game {

class BoostDrillButton;
class CollectableItem;
class LevelUpgradeManager;
class ProgressBar;

class LevelExpManager : public engine::Component {
  public:
    static constexpr int GEM_VALUE = 5;                    // experience per full gem
    static constexpr float BAR_SECONDS = 0.3f;             // the bar's fill animation
    static constexpr float BOOST_CHARGE_PER_SECOND = 2.0f; // of game time
    static constexpr int DEBUG_EXP = 50;                   // the X key
    static constexpr glm::vec4 GEMS_COLOR{0.0f, 1.0f, 0.0f, 1.0f};
    static constexpr float GEMS_MESSAGE_LIFETIME = 0.7f;

    /// The battle scene's manager; none outside a battle scene.
    inline static LevelExpManager* Instance = nullptr;

    // Designer references, set by the scene.
    LevelUpgradeManager* levelUpgradeManager = nullptr;
    engine::Prefab<CollectableItem> expItemPrefab;
    engine::Transform* characterTransform = nullptr; // where the gems fly to
    ProgressBar* levelProgressBar = nullptr;
    BoostDrillButton* boostDrillButton = nullptr;

    const Level& CurrentLevel() const { return _currentLevel; }
    Level& CurrentLevel() { return _currentLevel; }

    /// Adds experience (raising levels) and moves the bar once, after all of them.
    void AddExp(int expValue);
    /// Drops the experience as gems of 5 and one of the rest; nothing for 0 or less.
    void SpawnExp(int expValue, glm::vec3 position);
    /// One gem worth expValue, a little off position; it counts when it reaches the collector.
    void SpawnExpPart(glm::vec3 position, int expValue);
    /// At level 1, fills the level at once so that the first card offer opens; else nothing.
    void FirstLevelUp();
    /// Adds to the run's gem count; a positive amount also rises as "+N" from position.
    void AddGems(const BigValue& gems, glm::vec3 position);

    ~LevelExpManager() override;
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

  private:
    Level _currentLevel;
};

} // namespace game
