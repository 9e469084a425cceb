/*
 * Asks a ViewVolume whether a sphere, given by centre and radius, may appear on screen, with an
 * engine whose scene holds one main camera or none. The table tries points and spheres around the
 * edges of the view, and the other tests cover a scene without a camera and a camera that turns.
 * Each test builds its own engine, so no camera is left over from another.
 */
#include "game/hud/ViewVolume.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include <string>

using namespace game;

namespace {

struct ViewCase {
    const char* name;
    glm::vec3 center;
    float radius;
    bool mayShow;
};

class ViewVolumeCase : public testing::TestWithParam<ViewCase> {};

} // namespace

// A camera at the origin looking along +Z with a 60 degree view on a square screen: at 10
// units ahead it sees about 5.8 units to either side.
TEST_P(ViewVolumeCase, ShowsWhatTheMainCameraSeesWithItsMargin) {
    engine::Engine engine;
    engine.GetInput().SetScreenSize({800.0f, 800.0f});
    auto& camera = engine.GetScene().CreateObject("Camera").AddComponent<engine::Camera>();
    camera.isMain = true;
    ViewVolume view;
    EXPECT_EQ(view.MayShow(engine, GetParam().center, GetParam().radius), GetParam().mayShow);
}

// The two cases at x = 12 differ only in radius: a sphere of radius 5 there reaches in to x = 7,
// which the case before shows to be inside the margin, so the radius has to count on top of the
// margin.
INSTANTIATE_TEST_SUITE_P(
    ViewVolume, ViewVolumeCase,
    testing::Values(ViewCase{"Ahead", {0.0f, 0.0f, 10.0f}, 0.0f, true},
                    ViewCase{"AheadAtTheSide", {5.0f, 0.0f, 10.0f}, 0.0f, true},
                    ViewCase{"BesideWithinTheMargin", {7.0f, 0.0f, 10.0f}, 0.0f, true},
                    ViewCase{"BesideBeyondTheMargin", {12.0f, 0.0f, 10.0f}, 0.0f, false},
                    ViewCase{"BesideWithinItsRadius", {12.0f, 0.0f, 10.0f}, 5.0f, true},
                    ViewCase{"FarBehind", {0.0f, 0.0f, -20.0f}, 1.0f, false},
                    ViewCase{"JustBehindWithinTheMargin", {0.0f, 0.0f, -2.0f}, 0.0f, true},
                    ViewCase{"BeyondTheFarPlane", {0.0f, 0.0f, 1010.0f}, 0.0f, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ViewVolume, WithoutACameraEverythingMayShow) {
    engine::Engine engine;
    ViewVolume view;
    EXPECT_TRUE(view.MayShow(engine, glm::vec3(0.0f, 0.0f, -500.0f), 0.0f));
}

TEST(ViewVolume, FollowsTheCameraWhenItTurnsFromOneFrameToTheNext) {
    engine::Engine engine;
    auto& camera = engine.GetScene().CreateObject("Camera").AddComponent<engine::Camera>();
    camera.isMain = true;
    // The same ViewVolume answers before and after the turn, so a view kept from the first
    // question would fail here. A frame runs between the turn and the second question.
    ViewVolume view;
    const glm::vec3 behind(0.0f, 0.0f, -20.0f);
    EXPECT_FALSE(view.MayShow(engine, behind, 0.0f));
    camera.GetTransform().SetRotation(engine::Transform::LookRotation(glm::vec3(0.0f, 0.0f, -1.0f)));
    engine.Frame(1.0f / 120.0f);
    EXPECT_TRUE(view.MayShow(engine, behind, 0.0f));
}
