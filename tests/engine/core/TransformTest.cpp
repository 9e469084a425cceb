#include "engine/core/Engine.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class EulerRoundTrip : public ::testing::TestWithParam<glm::vec3> {};

} // namespace

// Reading the angles back must give the same rotation, also at steep pitches close to
// straight up or down, where yaw and roll start to blur into each other.
TEST_P(EulerRoundTrip, AnglesReadBackGiveTheSameRotation) {
    Engine engine;
    Transform& t = engine.GetScene().CreateObject("o").GetTransform();
    const glm::vec3 degrees = GetParam();
    t.SetEulerAngles(degrees);
    const glm::vec3 back = t.EulerAngles();
    EXPECT_LT(Transform::Angle(Transform::Euler(degrees), Transform::Euler(back)), 0.01f)
        << back.x << ", " << back.y << ", " << back.z;
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(back[i], 0.0f);
        EXPECT_LT(back[i], 360.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Pitches, EulerRoundTrip,
                         ::testing::Values(glm::vec3(0, 0, 0), glm::vec3(30, 40, 50),
                                           glm::vec3(-60, 200, -10), glm::vec3(89.0f, 40, 30),
                                           glm::vec3(89.2f, 40, 30), glm::vec3(89.5f, 40, 30),
                                           glm::vec3(89.9f, -40, 75), glm::vec3(-89.5f, 40, 30),
                                           glm::vec3(-89.95f, 120, -30), glm::vec3(90, 40, 30),
                                           glm::vec3(-90, 10, 0)));
