/*
 * Checks how experience turns into levels, first on a bare Level and then through LevelExpManager
 * in a running scene. In the scene, SpawnExp drops gems that add their worth when they land, while
 * AddExp, FirstLevelUp and the X key act on the level without any gem. The manager also charges
 * the boost button as game time passes. The scene tests run one frame before they use the manager,
 * so that it has started.
 */
#include "engine/core/Engine.h"
#include "game/hud/CollectableItem.h"
#include "game/progression/Level.h"
#include "game/progression/LevelExpManager.h"
#include "game/train/BoostDrillButton.h"

#include <gtest/gtest.h>

using namespace game;

namespace {

struct CurveCase {
    const char* name;
    int level, exp, need; // before
    int gain;
    int endLevel, endExp, endNeed;
    std::vector<std::pair<int, int>> events; // new level and the experience the listener saw
};

class ExperienceCurve : public testing::TestWithParam<CurveCase> {};

} // namespace

TEST_P(ExperienceCurve, RaisesOneEventPerLevelAndCarriesTheSurplus) {
    const CurveCase& c = GetParam();
    Level level;
    level.CurrentLevel = c.level;
    level.CurrentExp = c.exp;
    level.NextLevelExp = c.need;
    std::vector<std::pair<int, int>> events;
    // Reads CurrentExp inside the listener, which pins the order of the steps: the event is raised
    // before the need of the level just left is subtracted.
    level.LevelUpEvent.AddListener([&](int newLevel) { events.emplace_back(newLevel, level.CurrentExp); });
    level.AddExp(c.gain);
    EXPECT_EQ(level.CurrentLevel, c.endLevel);
    EXPECT_EQ(level.CurrentExp, c.endExp);
    EXPECT_EQ(level.NextLevelExp, c.endNeed);
    EXPECT_EQ(events, c.events);
}

// A gain of 120 from level 1 raises level 2 with 120 still on the counter, subtracts 50, meets the
// next need of 70 exactly, raises level 3 at 70 and ends at 0. Reaching the need is enough; 49 of
// 50 raises nothing.
INSTANTIATE_TEST_SUITE_P(
    Gains, ExperienceCurve,
    testing::Values(CurveCase{"Fifty", 1, 0, 50, 50, 2, 0, 70, {{2, 50}}},
                    CurveCase{"HundredTwentyInOneCall", 1, 0, 50, 120, 3, 0, 110, {{2, 120}, {3, 70}}},
                    CurveCase{"SixtyNineOfSeventyPlusFive", 2, 69, 70, 5, 3, 4, 110, {{3, 74}}},
                    CurveCase{"ShortOfTheNeed", 1, 0, 50, 49, 1, 49, 50, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ExperienceCurve, TheNeedAfterLevelLIsFortyLMinusTen) {
    // Level 1 stands outside the formula, which would give 30. Levels 2 and 5 follow it: 80 - 10 =
    // 70 and 200 - 10 = 190.
    EXPECT_EQ(Level::ExpToLeave(1), 50);
    EXPECT_EQ(Level::ExpToLeave(2), 70);
    EXPECT_EQ(Level::ExpToLeave(5), 190);
}

namespace {

/// The experience manager with a gem model and a collector right above the drop point.
class LevelExp : public testing::Test {
  protected:
    static constexpr float STEP = 1.0f / 120.0f;

    LevelExp() {
        engine.GetLog().SetStderrEnabled(false);
        engine::Scene& scene = engine.GetScene();
        engine::Scene::BuildScope build(scene);
        collector = &scene.CreateObject("Collector").GetTransform();
        collector->SetPosition({0.0f, 8.0f, 0.0f});
        boost = &scene.CreateObject("Boost").AddComponent<BoostDrillButton>();
        experience = &scene.CreateObject("LevelExp").AddComponent<LevelExpManager>();
        experience->characterTransform = collector;
        experience->boostDrillButton = boost;
        // The builder runs for each gem made from the prefab, so counting here gives the number of
        // gems without searching the scene.
        experience->expItemPrefab = {"Gem", [this](engine::GameObject& root) -> CollectableItem& {
                                         ++gemsMade;
                                         return root.AddComponent<CollectableItem>();
                                     }};
    }
    void Seconds(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / STEP + 0.5f); ++i)
            engine.Frame(STEP);
    }

    engine::Engine engine;
    engine::Transform* collector = nullptr;
    BoostDrillButton* boost = nullptr;
    LevelExpManager* experience = nullptr;
    int gemsMade = 0;
};

} // namespace

TEST_F(LevelExp, AnEnemyWorthThirteenDropsGemsOfFiveFiveAndThreeThatCountAsTheyLand) {
    engine.Frame(STEP);
    EXPECT_EQ(LevelExpManager::Instance, experience);
    std::vector<int> steps;
    int last = 0;
    experience->SpawnExp(13, glm::vec3(0.0f));
    EXPECT_EQ(gemsMade, 3);
    EXPECT_EQ(experience->CurrentLevel().CurrentExp, 0) << "nothing counts before a gem lands";
    // 600 frames are 5 s, time for all the gems to land. Thirteen points stay below the first need
    // of 50, so no level-up lowers the counter and each difference is what landed in that frame.
    for (int i = 0; i < 600; ++i) {
        engine.Frame(STEP);
        const int now = experience->CurrentLevel().CurrentExp;
        if (now != last) steps.push_back(now - last);
        last = now;
    }
    // The gems may land in any order, so only the set of amounts is compared.
    std::sort(steps.begin(), steps.end());
    EXPECT_EQ(steps, (std::vector<int>{3, 5, 5}));
    // Zero and negative amounts must make no gem, so the count stays at 3.
    experience->SpawnExp(0, glm::vec3(0.0f));
    experience->SpawnExp(-4, glm::vec3(0.0f));
    EXPECT_EQ(gemsMade, 3);
}

TEST_F(LevelExp, TheFirstLevelUpFillsLevelOneAndDoesNothingLater) {
    engine.Frame(STEP);
    std::vector<int> levels;
    experience->CurrentLevel().LevelUpEvent.AddListener([&](int level) { levels.push_back(level); });
    experience->FirstLevelUp();
    EXPECT_EQ(levels, (std::vector<int>{2}));
    // 70 is exactly the need of level 2, so this reaches level 3 with nothing left over. Any
    // experience added by the second FirstLevelUp would show in the final zero.
    experience->AddExp(70);
    experience->FirstLevelUp(); // at level 3
    EXPECT_EQ(levels, (std::vector<int>{2, 3}));
    EXPECT_EQ(experience->CurrentLevel().CurrentExp, 0);
}

TEST_F(LevelExp, TheXKeyAddsFiftyAndTheBoostChargesTwoASecondButNotWhilePaused) {
    engine.Frame(STEP);
    // The key is held for a single frame. Its 50 points are exactly the need of level 1, so one
    // press gives level 2.
    engine.GetInput().PressKey(engine::Key::X);
    engine.Frame(STEP);
    engine.GetInput().ReleaseKey(engine::Key::X);
    EXPECT_EQ(experience->CurrentLevel().CurrentLevel, 2);
    // A full bar has no room to grow, so it is emptied before the charge is measured.
    boost->ChangeProgress(-BoostDrillButton::MAX_PROGRESS); // it starts full
    const float before = boost->Progress();
    Seconds(1.0f);
    EXPECT_NEAR(boost->Progress() - before, 2.0f, 0.05f);
    // Frames go on at time scale zero, but the charge follows game time, so the progress must stay
    // exactly equal.
    engine.GetTime().SetTimeScale(0.0f);
    const float paused = boost->Progress();
    Seconds(1.0f);
    EXPECT_EQ(boost->Progress(), paused);
}
