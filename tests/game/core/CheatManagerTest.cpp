/*
 * Plays cheat keys through whole engine frames and checks what they leave behind: debug log lines,
 * the time scale, the battle's outcome and the stored level. Keys are queued with Press and take
 * effect in the next Frame, and a cheat can also be called directly on the CheatManager found in
 * the scene. A reload replaces the object behind G::I, so tests save that pointer and compare it
 * after the frame. The saved pointer is only compared, not followed, because its object may be
 * gone by then.
 */
#include "game/core/CheatManager.h"

#include "game/battle/BattleManager.h"
#include "game/core/SaveLoadSystem.h"
#include "tests/game/GameFixture.h"

#include <gtest/gtest.h>

using namespace game;
using engine::Key;
using engine::LogLevel;

namespace {
// Keeps log order and drops other lines of the frame, so tests can compare the whole list exactly.
std::vector<std::string> Cheats(const engine::LogCapture& log) {
    std::vector<std::string> out;
    for (const auto& e : log.Entries())
        if (e.level == LogLevel::Debug && e.text.starts_with("cheat")) out.push_back(e.text);
    return out;
}
} // namespace

TEST(CheatManager, KeysOfOneFrameRunInOrderWithTheReloadLast) {
    GameFixture game;
    game.StartGame();
    G* before = G::I;
    engine::LogCapture log(game.engine.GetLog());
    // Pressed as R, G, W, T but expected as T, W, G, R: the order of handling does not depend on
    // the order of the presses.
    for (Key key : {Key::R, Key::G, Key::W, Key::T})
        game.Press(key);
    game.Frame();
    EXPECT_EQ(Cheats(log), (std::vector<std::string>{"cheat T: speed-up on", "cheat W: win",
                                                     "cheat G: +500 coins", "cheat R: reload"}));
    ASSERT_NE(G::I, before); // reloaded at the end of the frame
    // T had switched the speed-up on in this same frame, so a scale of 1 and a cleared flag show
    // that the reload resets both.
    EXPECT_EQ(game.engine.GetTime().TimeScale(), 1.0f);
    EXPECT_FALSE(game.engine.GetScene().FindObjectOfType<CheatManager>()->Speedup());
}

TEST(CheatManager, TTogglesTheSpeedUp) {
    GameFixture game;
    game.StartGame();
    game.Press(Key::T);
    game.Frame();
    EXPECT_EQ(game.engine.GetTime().TimeScale(), 4.0f);
    game.Press(Key::T);
    game.Frame();
    EXPECT_EQ(game.engine.GetTime().TimeScale(), 1.0f);
}

TEST(CheatManager, DisableStopsMoneyAndNextWorldButNotTheOtherKeys) {
    GameFixture game;
    game.StartGame();
    auto& cheats = *game.engine.GetScene().FindObjectOfType<CheatManager>();
    cheats.disable = true;
    G* before = G::I;
    engine::LogCapture log(game.engine.GetLog());
    cheats.NextWorld();
    game.Press(Key::G);
    game.Press(Key::T);
    game.Frame();
    // Checked only after a frame, since a reload takes effect at the end of one and would not show
    // right after the call.
    EXPECT_EQ(G::I, before); // NextWorld did not reload
    EXPECT_EQ(Cheats(log), (std::vector<std::string>{"cheat T: speed-up on"}));
    game.Press(Key::R);
    game.Frame();
    EXPECT_NE(G::I, before);
}

TEST(CheatManager, WWinsTheRunningBattleAndTheLevelIsStoredAsDone) {
    GameFixture game;
    game.StartGame();
    game::BattleManager& battle = *G::I->battleManager;
    if (!battle.IsRunning()) battle.StartBattle();
    game.Frame();
    ASSERT_FALSE(battle.HasEnded());
    game.Press(Key::W);
    game.Frame();
    EXPECT_TRUE(battle.HasWon());
    EXPECT_EQ(G::I->saveSystem->playerData.levelIndex, 1);
    // The menu comes some frames after the win, and the frozen time scale is the sign of it. The
    // limit of 200 frames makes a menu that stays away a failed check instead of an endless loop.
    for (int i = 0; i < 200 && game.engine.GetTime().TimeScale() != 0.0f; ++i)
        game.Frame();
    EXPECT_EQ(game.engine.GetTime().TimeScale(), 0.0f) << "the end menu shows";
}

TEST(CheatManager, WInTheMenusEndsNothing) {
    GameFixture game;
    game.StartGame(); // the first start goes straight into a run; the next one opens the menus
    game.Press(Key::R);
    game.Frame();
    // The first frame ends with the reload; this one runs the new scene before its state is read.
    game.Frame();
    ASSERT_FALSE(G::I->battleManager->IsRunning());
    game.Press(Key::W);
    game.Frame();
    EXPECT_FALSE(G::I->battleManager->HasEnded());
    EXPECT_EQ(G::I->saveSystem->playerData.levelIndex, 0);
}

TEST(CheatManager, NextWorldCompletesTheLevelAndReloads) {
    GameFixture game;
    game.StartGame();
    G* before = G::I;
    game.engine.GetScene().FindObjectOfType<CheatManager>()->NextWorld();
    game.Frame();
    ASSERT_NE(G::I, before);
    EXPECT_EQ(G::I->saveSystem->playerData.levelIndex, 1) << "restored from the store after the reload";
    // The key has the same effect as the direct call above: the stored level goes from 1 to 2.
    game.Press(Key::N);
    game.Frame();
    game.Frame();
    EXPECT_EQ(G::I->saveSystem->playerData.levelIndex, 2);
}
