/*
 * Starts a whole game session in a temporary directory with the shipped content and checks the
 * hand-over from the loading scene to the game scene. The session is first looked at straight
 * after its start, before any frame has run, so the title and the progress must come from the
 * start itself; only then are frames stepped.
 */
#include "app/GameSession.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/LoadingManager.h"
#include "game/scenes/GameScene.h"
#include "tests/TempDir.h"
#include "tests/game/GameFixture.h"

#include <gtest/gtest.h>

TEST(GameSession, TheFirstFrameShowsTheTitleAndTheStartUpProgress) {
    TempDir dir;
    app::GameSession session(dir.Path(), 1, ShippedContent());
    engine::Engine& engine = session.GetEngine();
    engine.GetLog().SetStderrEnabled(false);
    session.Start();
    // Before any frame is drawn, the loading screen is in place.
    engine::Scene& scene = engine.GetScene();
    auto* loading = scene.FindObjectOfType<game::LoadingManager>();
    ASSERT_NE(loading, nullptr);
    bool titled = false;
    for (engine::Text* text : scene.FindObjectsOfType<engine::Text>())
        titled = titled || text->GetText() == "IRONBORE";
    EXPECT_TRUE(titled);
    ASSERT_NE(loading->progressImage, nullptr);
    ASSERT_NE(loading->statusText, nullptr);
    const float started = loading->progressImage->FillAmount();
    EXPECT_GT(started, 0.0f);
    EXPECT_FALSE(loading->statusText->GetText().empty());
    // Then the game scene takes over once the SDK is ready.
    for (int frame = 0; frame < 3 && scene.ActiveSceneName() == game::LOADING_SCENE; ++frame)
        session.Frame(1.0f / 60.0f);
    // The loop leaves early once the scene has changed, so this fails when three frames of 1/60 s
    // were not enough.
    EXPECT_EQ(scene.ActiveSceneName(), game::GAME_SCENE);
}
