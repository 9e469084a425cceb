/*
 * Turns amounts of experience into run levels. SpawnExp splits an amount into gems, a gem's
 * listener calls AddExp when it is collected, and AddExp hands the gain to the Level, whose
 * level-up event opens the card offer before the bar is moved. The count of upgrade gems lives in
 * LevelUpgradeManager; AddGems adds to it and raises the message.
 */
#include "game/progression/LevelExpManager.h"

#include "engine/core/Engine.h"
#include "game/hud/CollectableItem.h"
#include "game/hud/FloatingMessageManager.h"
#include "game/hud/ProgressBar.h"
#include "game/progression/LevelUpgradeManager.h"
#include "game/train/BoostDrillButton.h"

namespace game {

LevelExpManager::~LevelExpManager() {
    // Cleared only while it still points here, so a manager created later keeps its own
    // registration.
    if (Instance == this) Instance = nullptr;
}

void LevelExpManager::OnCreate() {
    Instance = this;
}

void LevelExpManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void LevelExpManager::OnStart() {
    if (levelUpgradeManager) {
        LevelUpgradeManager* upgrades = levelUpgradeManager;
        _currentLevel.LevelUpEvent.AddListener([upgrades](int level) { upgrades->ShowUpgradeCards(level); });
    }
    // Adding nothing still refreshes the display: the bar shows its starting state, such as 0 of
    // 50, and SetUpgradeGems writes the count text. No message rises, as 0 is not a positive
    // amount.
    AddExp(0);
    AddGems(BigValue(), glm::vec3(0.0f));
}

void LevelExpManager::OnUpdate() {
    engine::Engine& engine = GetEngine();
    if (engine.GetInput().GetKeyDown(engine::Key::X)) AddExp(DEBUG_EXP);
    // Frame time is 0 while the run is paused, so the boost does not charge behind the cards.
    if (boostDrillButton)
        boostDrillButton->ChangeProgress(BOOST_CHARGE_PER_SECOND * engine.GetTime().DeltaTime());
}

void LevelExpManager::AddExp(int expValue) {
    _currentLevel.AddExp(expValue);
    if (levelProgressBar)
        levelProgressBar->SetProgress(static_cast<float>(_currentLevel.CurrentExp),
                                      static_cast<float>(_currentLevel.NextLevelExp), BAR_SECONDS);
}

void LevelExpManager::SpawnExp(int expValue, glm::vec3 position) {
    if (expValue <= 0) return;
    // For 13 this drops two gems of 5, and the remainder below adds one of 3, so the parts sum to
    // the whole amount.
    for (int i = 0; i < expValue / GEM_VALUE; ++i)
        SpawnExpPart(position, GEM_VALUE);
    if (expValue % GEM_VALUE > 0) SpawnExpPart(position, expValue % GEM_VALUE);
}

void LevelExpManager::SpawnExpPart(glm::vec3 position, int expValue) {
    engine::Engine& engine = GetEngine();
    if (!expItemPrefab) {
        // Without a gem model the experience counts at once.
        AddExp(expValue);
        return;
    }
    engine::Random& random = engine.GetRandom();
    const float x = random.Range(-2.0f, 2.0f);
    const float y = random.Range(0.0f, 2.0f);
    CollectableItem& gem = engine.GetScene().Instantiate(expItemPrefab, position + glm::vec3(x, y, 0.0f));
    // The gem may land after this manager is gone; the weak reference then yields null and the
    // experience is dropped.
    engine::WeakRef<LevelExpManager> self(this);
    gem.onCollected.AddListener([self, expValue] {
        if (LevelExpManager* manager = self.Get()) manager->AddExp(expValue);
    });
    gem.Launch(characterTransform, true);
}

void LevelExpManager::FirstLevelUp() {
    // Raises exactly one level: with 30 of 50 already there, the sum of 80 leaves 30, short of the
    // 70 that level 2 takes.
    if (_currentLevel.CurrentLevel == 1) AddExp(_currentLevel.NextLevelExp);
}

void LevelExpManager::AddGems(const BigValue& gems, glm::vec3 position) {
    if (levelUpgradeManager) levelUpgradeManager->SetUpgradeGems(levelUpgradeManager->UpgradeGems() + gems);
    if (gems > BigValue())
        if (FloatingMessageManager* messages = FloatingMessageManager::Instance)
            messages->ShowMessage("+" + gems.ToStorageString(), position, GEMS_COLOR, MessageIconType::Gem,
                                  GEMS_MESSAGE_LIFETIME, false);
}

} // namespace game
