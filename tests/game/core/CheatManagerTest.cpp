#include "game/core/CheatManager.h"

#include "tests/game/GameFixture.h"

#include <gtest/gtest.h>

using namespace game;
using engine::Key;
using engine::LogLevel;

namespace {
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
    for (Key key : {Key::R, Key::G, Key::W, Key::T})
        game.Press(key);
    game.Frame();
    EXPECT_EQ(Cheats(log), (std::vector<std::string>{"cheat T: speed-up on", "cheat W: win",
                                                     "cheat G: +500 coins", "cheat R: reload"}));
    ASSERT_NE(G::I, before); // reloaded at the end of the frame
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
    EXPECT_EQ(G::I, before); // NextWorld did not reload
    EXPECT_EQ(Cheats(log), (std::vector<std::string>{"cheat T: speed-up on"}));
    game.Press(Key::R);
    game.Frame();
    EXPECT_NE(G::I, before);
}
