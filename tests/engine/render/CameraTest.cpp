/*
 * Checks the camera's projections against each other and against worked values. The parameterized
 * tests place one camera per setup, take points given relative to it, and compare screen
 * conversion, matrices, rays and view planes, so that an error in one of them shows as a
 * disagreement. The plain tests cover planes after a setting changes, the screen's axes and edges,
 * and the choice of the main camera. Screen size comes from the engine's input, so it has to be
 * set before anything is projected.
 */
#include "engine/render/Camera.h"

#include "engine/core/Engine.h"

#include <glm/gtc/epsilon.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace engine;

namespace {

struct CameraSetup {
    const char* name;
    glm::vec3 position;
    glm::vec3 eulerDegrees;
    bool orthographic;
};

// GoogleTest finds this overload by the argument's type and prints the name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const CameraSetup& s, std::ostream* os) {
    *os << s.name;
}

class CameraProjection : public testing::TestWithParam<CameraSetup> {
  protected:
    void SetUp() override {
        engine.GetInput().SetScreenSize({1080.0f, 1920.0f});
        GameObject& o = engine.GetScene().CreateObject("camera");
        o.GetTransform().SetPosition(GetParam().position);
        o.GetTransform().SetEulerAngles(GetParam().eulerDegrees);
        camera = &o.AddComponent<Camera>();
        camera->orthographic = GetParam().orthographic;
    }
    // Points in front of every setup's camera.
    glm::vec3 InFront(glm::vec3 offset) const {
        const Transform& t = camera->GetTransform();
        // The offset is in the camera's own axes with +Z forward, so (0, 0, 10) is ten units
        // straight ahead however the camera is turned.
        return t.Position() + t.Rotation() * offset;
    }
    Engine engine;
    Camera* camera = nullptr;
};

TEST_P(CameraProjection, WorldToScreenAndBackIsTheSamePoint) {
    for (glm::vec3 offset :
         {glm::vec3(0, 0, 10), glm::vec3(3, -2, 7), glm::vec3(-4, 5, 25), glm::vec3(0.5f, 0.1f, 0.4f)}) {
        const glm::vec3 world = InFront(offset);
        const glm::vec3 screen = camera->WorldToScreenPoint(world);
        // The screen point's z is the depth along the view direction in world units, not a 0 to 1
        // depth value. ScreenToWorldPoint needs it to find the way back.
        EXPECT_NEAR(screen.z, offset.z, 1e-4f);
        const glm::vec3 back = camera->ScreenToWorldPoint(screen);
        EXPECT_TRUE(glm::all(glm::epsilonEqual(back, world, 1e-3f)))
            << offset.x << "," << offset.y << "," << offset.z;
    }
}

TEST_P(CameraProjection, MatricesAgreeWithWorldToScreen) {
    for (glm::vec3 offset : {glm::vec3(0, 0, 10), glm::vec3(3, -2, 7), glm::vec3(-4, 5, 25)}) {
        const glm::vec3 world = InFront(offset);
        const glm::vec4 clip = camera->ViewProjectionMatrix() * glm::vec4(world, 1.0f);
        // Stops here if w is not positive, since dividing by zero or a negative w would give a
        // meaningless or mirrored point.
        ASSERT_GT(clip.w, 0.0f);
        const glm::vec3 ndc = glm::vec3(clip) / clip.w;
        EXPECT_GT(ndc.z, -1.0f);
        EXPECT_LT(ndc.z, 1.0f);
        const glm::vec3 screen = camera->WorldToScreenPoint(world);
        // Maps -1..1 to pixels: an ndc.x of 0 gives 0.5 * 1080 = 540, the middle of the screen.
        EXPECT_NEAR((ndc.x * 0.5f + 0.5f) * 1080.0f, screen.x, 0.05f);
        EXPECT_NEAR((ndc.y * 0.5f + 0.5f) * 1920.0f, screen.y, 0.05f);
    }
}

TEST_P(CameraProjection, RayThroughAScreenPointHitsTheWorldPoint) {
    const glm::vec3 world = InFront({2, 3, 12});
    // The cast to vec2 drops the depth, so the ray has to pass through the point by its direction
    // alone.
    const Camera::Ray ray = camera->ScreenPointToRay(glm::vec2(camera->WorldToScreenPoint(world)));
    EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
    // As the direction has length 1, this dot product is the distance along the ray to the spot
    // closest to the point.
    const float along = glm::dot(world - ray.origin, ray.direction);
    EXPECT_GT(along, 0.0f);
    EXPECT_LT(glm::length(ray.GetPoint(along) - world), 1e-3f);
}

// Each plane's distance is zero where the matching clip coordinate meets w: a point just inside
// every plane lies inside the clip volume, and one just beyond any plane lies outside it.
TEST_P(CameraProjection, ViewPlanesBoundWhatTheMatricesShow) {
    glm::vec4 planes[6];
    camera->ViewPlanes(planes);
    const glm::mat4 viewProjection = camera->ViewProjectionMatrix();
    for (const glm::vec4& plane : planes)
        EXPECT_NEAR(glm::length(glm::vec3(plane)), 1.0f, 1e-5f);
    int inside = 0;
    int outside = 0;
    // The grid has 17 * 17 * 12 = 3468 points, reaching from 4 units behind the camera to 40 in
    // front, so points fall on both sides of the view's edges.
    for (float x = -12.0f; x <= 12.0f; x += 1.5f)
        for (float y = -20.0f; y <= 20.0f; y += 2.5f)
            for (float z = -4.0f; z <= 40.0f; z += 4.0f) {
                const glm::vec3 world = InFront({x, y, z});
                // Ends as the smallest signed distance to the six planes, which is positive just
                // when the point is on the inner side of all of them.
                float nearest = 1e9f;
                for (const glm::vec4& plane : planes)
                    nearest = std::min(nearest, glm::dot(glm::vec3(plane), world) + plane.w);
                if (std::abs(nearest) < 1e-2f) continue; // on a plane: either answer is right
                const glm::vec4 clip = viewProjection * glm::vec4(world, 1.0f);
                // Compares with w instead of dividing by it, so points level with a perspective
                // camera, where w is 0, need no special case.
                const bool shown = clip.w > 0.0f && std::abs(clip.x) <= clip.w &&
                                   std::abs(clip.y) <= clip.w && std::abs(clip.z) <= clip.w;
                EXPECT_EQ(nearest > 0.0f, shown) << x << "," << y << "," << z;
                ++(shown ? inside : outside);
            }
    // Guards against a grid that lies almost wholly on one side, where the comparison above would
    // say little.
    EXPECT_GT(inside, 20);
    EXPECT_GT(outside, 20);
}

// A camera asked again after any one of its settings changed gives the planes a camera made
// with those settings gives.
TEST(Camera, ViewPlanesFollowEveryChangeOfTheCamera) {
    // Each change takes the engine as well as the camera, because the screen size is set on the
    // engine's input and not on the camera.
    const std::vector<std::pair<const char*, std::function<void(Engine&, Camera&)>>> changes = {
        {"moved",
         [](Engine&, Camera& c) {
             c.GetTransform().SetPosition({2.0f, -1.0f, 4.0f});
         }},
        {"turned",
         [](Engine&, Camera& c) {
             c.GetTransform().SetEulerAngles({10.0f, 30.0f, 0.0f});
         }},
        {"field of view", [](Engine&, Camera& c) { c.fieldOfView = 35.0f; }},
        {"near", [](Engine&, Camera& c) { c.nearClip = 2.0f; }},
        {"far", [](Engine&, Camera& c) { c.farClip = 50.0f; }},
        {"orthographic", [](Engine&, Camera& c) { c.orthographic = true; }},
        {"orthographic size",
         [](Engine&, Camera& c) {
             c.orthographic = true;
             c.orthographicSize = 9.0f;
         }},
        {"screen",
         [](Engine& e, Camera&) {
             e.GetInput().SetScreenSize({1920.0f, 1080.0f});
         }},
    };
    for (const auto& [name, change] : changes) {
        Engine engine;
        engine.GetInput().SetScreenSize({1080.0f, 1920.0f});
        Camera& asked = engine.GetScene().CreateObject("asked").AddComponent<Camera>();
        Camera& fresh = engine.GetScene().CreateObject("fresh").AddComponent<Camera>();
        // Both cameras have to be orthographic before the first call. Otherwise the switch itself
        // would alter the planes, and the last check would pass even if the size had no effect.
        if (std::string(name) == "orthographic size") { // the size counts only when orthographic
            asked.orthographic = true;
            fresh.orthographic = true;
        }
        glm::vec4 before[6];
        // This early call matters: if the camera kept these planes and missed the change, it would
        // differ from the other one, which is first asked after the change.
        asked.ViewPlanes(before);
        change(engine, asked);
        change(engine, fresh);
        glm::vec4 after[6];
        glm::vec4 expected[6];
        asked.ViewPlanes(after);
        fresh.ViewPlanes(expected);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(after[i], expected[i]) << name << ", plane " << i;
        // Makes sure the change alters the planes at all, since otherwise the equality above would
        // prove nothing.
        EXPECT_FALSE(std::equal(std::begin(before), std::end(before), std::begin(after))) << name;
    }
}

// The setup names become part of the test names, which GoogleTest limits to letters, digits and
// underscores, so they contain no spaces.
INSTANTIATE_TEST_SUITE_P(Setups, CameraProjection,
                         testing::Values(CameraSetup{"PerspectiveAtOrigin", {0, 0, 0}, {0, 0, 0}, false},
                                         CameraSetup{"PerspectiveTilted", {4, 12, -9}, {35, -20, 5}, false},
                                         CameraSetup{"Orthographic", {1, 2, 3}, {10, 90, 0}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Camera, ScreenAxesAndEdges) {
    Engine engine;
    engine.GetInput().SetScreenSize({1080.0f, 1920.0f});
    Camera& camera = engine.GetScene().CreateObject("camera").AddComponent<Camera>();
    camera.fieldOfView = 60.0f;
    const float edge = std::tan(glm::radians(30.0f)) * 10.0f; // half the view height at depth 10
    const glm::vec3 centre = camera.WorldToScreenPoint({0, 0, 10});
    EXPECT_NEAR(centre.x, 540.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 960.0f, 1e-3f);
    EXPECT_NEAR(camera.WorldToScreenPoint({0, edge, 10}).y, 1920.0f, 1e-2f); // +Y is up on screen
    // The field of view is vertical, so half the width is half the height times the aspect ratio:
    // 5.77 * 0.5625 is about 3.25.
    EXPECT_NEAR(camera.WorldToScreenPoint({edge * 1080.0f / 1920.0f, 0, 10}).x, 1080.0f, 1e-2f); // +X right
    EXPECT_LT(camera.WorldToScreenPoint({0, 0, -5}).z, 0.0f);                                    // behind
}

TEST(Camera, MainIsTheHighestFlaggedActiveCamera) {
    Engine engine;
    Scene& scene = engine.GetScene();
    EXPECT_EQ(Camera::Main(engine), nullptr);
    Camera& plain = scene.CreateObject("plain").AddComponent<Camera>();
    plain.depth = 5.0f;
    EXPECT_EQ(Camera::Main(engine), &plain); // none flagged: the highest-depth camera
    Camera& menu = scene.CreateObject("menu").AddComponent<Camera>();
    menu.isMain = true;
    menu.depth = 1.0f;
    Camera& battle = scene.CreateObject("battle").AddComponent<Camera>();
    battle.isMain = true;
    battle.depth = 2.0f;
    // The flag counts before depth: "battle" at depth 2 wins over the unflagged "plain" at depth
    // 5.
    EXPECT_EQ(Camera::Main(engine), &battle);
    battle.Object().SetActive(false);
    EXPECT_EQ(Camera::Main(engine), &menu);
    menu.SetEnabled(false);
    // With one flagged camera's object inactive and the other's component disabled, the choice
    // falls back to the unflagged one.
    EXPECT_EQ(Camera::Main(engine), &plain);
    battle.Object().SetActive(true);
    // Lists by rising depth, 2 before 5, and leaves out "menu", which is still disabled.
    EXPECT_EQ(Camera::AllCameras(engine), (std::vector<Camera*>{&battle, &plain})); // drawing order
}

} // namespace
