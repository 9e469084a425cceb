/*
 * Scrolls a texture window for ten frames of 0.1 s. After that full second the offset equals
 * moveSpeed, while the window's size, held in z and w, stays untouched.
 */
#include "game/hud/RawImageMover.h"

#include "engine/core/Engine.h"
#include "engine/ui/RawImage.h"

#include <gtest/gtest.h>

using namespace game;

TEST(RawImageMover, ScrollsTheTextureWindowKeepingItsSize) {
    engine::Engine engine;
    engine::GameObject& object = engine.GetScene().CreateObject("pattern");
    engine::RawImage& image = object.AddComponent<engine::RawImage>();
    image.SetUvRect(glm::vec4(0.0f, 0.0f, 2.0f, 3.0f));
    RawImageMover& mover = object.AddComponent<RawImageMover>();
    mover.rawImage = &image;
    mover.moveSpeed = glm::vec2(0.1f, -0.2f);
    for (int i = 0; i < 10; ++i)
        engine.Frame(0.1f);
    const glm::vec4 uv = image.UvRect();
    EXPECT_NEAR(uv.x, 0.1f, 1e-5f);
    EXPECT_NEAR(uv.y, -0.2f, 1e-5f);
    EXPECT_EQ(uv.z, 2.0f);
    EXPECT_EQ(uv.w, 3.0f);
    // With the time scale at zero a frame adds no game time, so the offset must not move.
    engine.GetTime().SetTimeScale(0.0f);
    engine.Frame(0.1f);
    EXPECT_NEAR(image.UvRect().x, 0.1f, 1e-5f); // game time: a paused screen stands still
}
