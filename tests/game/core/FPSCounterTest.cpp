/*
 * Checks the frame time label twice over: the text made from one frame time, and the label the
 * running game draws from its averaged frame time. The static Text is tested with a table of
 * values, while the other tests run engine frames of a fixed length and read the labels the GUI
 * holds afterwards. Labels appear only with the GUI enabled, so those tests switch it on before
 * starting the game.
 */
#include "game/core/FPSCounter.h"

#include "tests/game/GameFixture.h"
#include "tests/CaseName.h"

#include <gtest/gtest.h>

using namespace game;

struct TextCase {
    // In seconds; Text turns it into milliseconds.
    float deltaTime;
    const char* text;
};

class FPSCounterText : public ::testing::TestWithParam<TextCase> {};

TEST_P(FPSCounterText, RoundsToWholeMillisecondsAndFrames) {
    EXPECT_EQ(FPSCounter::Text(GetParam().deltaTime), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, FPSCounterText,
    ::testing::Values(TextCase{0.0f, "0 ms (10000 fps)"}, TextCase{0.0169f, "17 ms (59 fps)"},
                      TextCase{0.0161f, "16 ms (62 fps)"}, TextCase{0.1f, "100 ms (10 fps)"},
                      TextCase{0.0004f, "0 ms (2500 fps)"}, TextCase{1.5f, "1500 ms (1 fps)"}),
    [](const auto& info) { return casename::Number(info.param.deltaTime) + "Seconds"; });

TEST(FPSCounter, AveragesRealFrameTimeIntoItsLabel) {
    GameFixture game;
    game.engine.SetGuiEnabled(true);
    game.StartGame();
    auto& counter = *game.engine.GetScene().FindObjectOfType<FPSCounter>();
    counter.disable = false;                  // the label starts hidden
    game.engine.GetTime().SetTimeScale(0.0f); // paused: the label still measures real time
    // Enough equal frames for the average to settle within 0.0001 s of 0.02, whatever it started
    // from.
    for (int i = 0; i < 200; ++i)
        game.engine.Frame(0.02f);
    EXPECT_NEAR(counter.deltaTime, 0.02f, 1e-4f);
    ASSERT_EQ(game.engine.Gui().Labels().size(), 1u);
    const auto& label = game.engine.Gui().Labels()[0];
    EXPECT_EQ(label.text, "20 ms (50 fps)");
    EXPECT_EQ(label.rect.x, 5.0f);
    EXPECT_EQ(label.rect.y, 10.0f);
    EXPECT_EQ(label.rect.width, 200.0f);
    EXPECT_EQ(label.rect.height, 30.0f);
    EXPECT_EQ(label.style.fontSize, 24);
    EXPECT_EQ(label.style.alignment, engine::TextAnchor::UpperRight);
    counter.disable = true;
    game.engine.Frame(0.02f);
    EXPECT_TRUE(game.engine.Gui().Labels().empty());
}

TEST(FPSCounter, StartsHiddenAndF3ShowsItAcrossSceneLoads) {
    GameFixture game;
    bool shown = false;
    // The flag lives outside the scene, which is how the choice outlasts the reload below.
    game.services.frameTimeShown = &shown;
    game.engine.SetGuiEnabled(true);
    game.StartGame();
    game.engine.Frame(0.02f);
    EXPECT_TRUE(game.engine.Gui().Labels().empty()) << "a developer's aid, off by default";
    game.engine.GetInput().PressKey(engine::Key::F3);
    game.engine.Frame(0.02f);
    // Released so that the press further down counts as a new one.
    game.engine.GetInput().ReleaseKey(engine::Key::F3);
    EXPECT_EQ(game.engine.Gui().Labels().size(), 1u);
    EXPECT_TRUE(shown);
    game.StartGame(); // a reload keeps the choice
    game.engine.Frame(0.02f);
    EXPECT_EQ(game.engine.Gui().Labels().size(), 1u);
    // A second press hides the label again and writes the choice back to the flag.
    game.engine.GetInput().PressKey(engine::Key::F3);
    game.engine.Frame(0.02f);
    EXPECT_TRUE(game.engine.Gui().Labels().empty());
    EXPECT_FALSE(shown);
}
