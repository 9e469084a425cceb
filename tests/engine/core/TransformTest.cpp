#include "engine/core/Engine.h"
#include "tests/CaseName.h"

#include <bit>
#include <cmath>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>
#include <string>
#include <vector>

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
                                           glm::vec3(-90, 10, 0)),
                         [](const auto& info) {
                             return casename::Number(info.param.x) + "_" + casename::Number(info.param.y) +
                                    "_" + casename::Number(info.param.z);
                         });

namespace {

struct ScaledParentCase {
    const char* name;
    glm::vec3 parentScale, parentDegrees, childScale, childDegrees;
};

class ScaledParent : public ::testing::TestWithParam<ScaledParentCase> {};

} // namespace

// The world scale along each of the child's own axes is how far a unit step along that axis
// goes in the world; colliders size their shapes from it.
TEST_P(ScaledParent, LossyScaleIsTheLengthOfEachWorldAxis) {
    const ScaledParentCase& c = GetParam();
    Engine engine;
    Transform& parent = engine.GetScene().CreateObject("parent").GetTransform();
    Transform& child = engine.GetScene().CreateObject("child", &parent).GetTransform();
    parent.SetLocalScale(c.parentScale);
    parent.SetLocalEulerAngles(c.parentDegrees);
    parent.SetLocalPosition({3, -1, 2});
    child.SetLocalScale(c.childScale);
    child.SetLocalEulerAngles(c.childDegrees);
    child.SetLocalPosition({1, 2, 3});
    const glm::vec3 lossy = child.LossyScale();
    for (int i = 0; i < 3; ++i) {
        glm::vec3 axis(0.0f);
        axis[i] = 1.0f;
        EXPECT_NEAR(std::abs(lossy[i]), glm::length(child.TransformPoint(axis) - child.Position()), 1e-4f)
            << "axis " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Poses, ScaledParent,
    ::testing::Values(
        ScaledParentCase{"Uniform", {2, 2, 2}, {10, 20, 30}, {0.5f, 3, 1}, {40, 50, 60}},
        ScaledParentCase{"StretchedUnturnedChild", {2, 1, 1}, {0, 30, 0}, {1, 1, 1}, {0, 0, 0}},
        ScaledParentCase{"StretchedQuarterTurnedChild", {2, 1, 1}, {0, 0, 0}, {1, 1, 1}, {0, 0, 90}},
        ScaledParentCase{"StretchedTurnedScaledChild", {1, 3, 0.5f}, {0, 45, 0}, {2, 1, 1}, {90, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// World poses are cached and a subtree already waiting to be worked out again is not walked
// again: whatever order of changes and reads, a grandchild's world pose must be what its
// chain of locals says. Each case changes the root (or the middle) twice between reads.
TEST(Transform, CachedWorldPosesFollowEveryChangeOfAnAncestor) {
    struct Case {
        const char* name;
        std::function<void(Transform& root, Transform& mid)> change;
    };
    const glm::quat quarter = Transform::Euler({0, 90, 0});
    const std::vector<Case> cases = {
        {"move twice", [](Transform& r, Transform&) { r.SetPosition({1, 0, 0}); r.SetPosition({2, 3, 4}); }},
        {"turn twice", [&](Transform& r, Transform&) { r.SetRotation(quarter); r.SetRotation(quarter * quarter); }},
        {"scale then move", [](Transform& r, Transform&) { r.SetLocalScale({2, 1, 1}); r.SetPosition({0, 5, 0}); }},
        {"move then turn the middle", [&](Transform& r, Transform& m) { r.SetPosition({7, 0, 0}); m.SetLocalRotation(quarter); }},
        {"both at once", [&](Transform& r, Transform&) { r.SetPositionAndRotation({1, 2, 3}, quarter); r.SetLocalScale({1, 3, 1}); }},
    };
    for (const Case& c : cases) {
        for (int readFirst = 0; readFirst < 3; ++readFirst) {
            Engine engine;
            Scene& scene = engine.GetScene();
            Transform& root = scene.CreateObject("root").GetTransform();
            Transform& mid = scene.CreateObject("mid", &root).GetTransform();
            Transform& leaf = scene.CreateObject("leaf", &mid).GetTransform();
            mid.SetLocalPosition({0, 0, 1});
            leaf.SetLocalPosition({1, 0, 0});
            leaf.SetLocalScale({1, 1, 2});
            if (readFirst == 1) { // caches filled, in no particular order
                (void)leaf.LossyScale();
                (void)leaf.Rotation();
                (void)mid.Position();
            } else if (readFirst == 2) { // the rotations alone: no matrix worked out
                (void)leaf.Rotation();
            }
            c.change(root, mid);
            // What the locals say, worked out from scratch.
            const glm::mat4 expected = root.LocalToWorld() * glm::translate(glm::mat4(1.0f), mid.LocalPosition()) *
                                       glm::mat4_cast(mid.LocalRotation()) *
                                       glm::translate(glm::mat4(1.0f), leaf.LocalPosition()) *
                                       glm::mat4_cast(leaf.LocalRotation()) *
                                       glm::scale(glm::mat4(1.0f), leaf.LocalScale());
            const glm::vec3 p = leaf.Position();
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(p[i], expected[3][i], 1e-4f) << c.name << " " << readFirst;
            const glm::quat wanted = glm::normalize(root.Rotation() * mid.LocalRotation() * leaf.LocalRotation());
            EXPECT_LT(Transform::Angle(leaf.Rotation(), wanted), 0.01f) << c.name << " " << readFirst;
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(leaf.LossyScale()[i], glm::length(glm::vec3(expected[i])), 1e-4f)
                    << c.name << " " << readFirst;
        }
    }
}

// A child's world matrix is, to the bit, its parent's times its own local one (T * R * S),
// also under a parent that does nothing (at the origin, unturned, unstretched), where signed
// zeros, zero and negative scales and turns whose matrices hold -0 are where a shortcut
// would slip; and also after the parent leaves the identity or comes back to it.
TEST(TransformTest, WorldMatrixIsExactlyTheParentsTimesTheLocalOne) {
    struct Pose {
        glm::vec3 position;
        glm::vec3 degrees;
        glm::vec3 scale;
    };
    const Pose parents[] = {
        {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},     {{-0.0f, 0, 0}, {0, 0, 0}, {1, 1, 1}},
        {{3, -1, 2}, {0, 0, 0}, {1, 1, 1}},    {{0, 0, 0}, {0, 90, 0}, {1, 1, 1}},
        {{0, 0, 0}, {0, 0, 0}, {2, 1, 1}},     {{1, 2, 3}, {10, 20, 30}, {1, -1, 0.5f}},
        {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}}, // back at the identity
    };
    const Pose children[] = {
        {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
        {{-0.0f, -0.0f, -0.0f}, {0, 0, 0}, {1, 1, 1}},
        {{-0.0f, 0.0f, -4.5f}, {0, 180, 0}, {1, 1, 1}},
        {{12.25f, -0.0f, -30.0f}, {0, -37, 0}, {1.5f, 1.5f, 1.5f}},
        {{-7, 0, 1e-30f}, {0, 250, 0}, {0, 0, 0}},
        {{1e30f, -1e30f, 5}, {-60, 200, -10}, {3, 0.25f, 7}},
        {{2, -0.0f, 3}, {0, 90, 0}, {-1, 1, 1}},
        {{2, -0.0f, 3}, {0, -90, 0}, {1, -0.0f, 1}},
        {{-0.0f, 1, -0.0f}, {90, 0, 0}, {-2, -2, -2}},
    };
    Engine engine;
    Scene& scene = engine.GetScene();
    Transform& parent = scene.CreateObject("parent").GetTransform();
    Transform& child = scene.CreateObject("child", &parent).GetTransform();
    for (const Pose& up : parents) {
        parent.SetLocalPosition(up.position);
        parent.SetLocalEulerAngles(up.degrees);
        parent.SetLocalScale(up.scale);
        for (const Pose& own : children) {
            child.SetLocalPosition(own.position);
            child.SetLocalEulerAngles(own.degrees);
            child.SetLocalScale(own.scale);
            glm::mat4 local = glm::mat4_cast(child.LocalRotation());
            for (int c = 0; c < 3; ++c)
                local[c] *= own.scale[c];
            local[3] = glm::vec4(own.position, 1.0f);
            const glm::mat4 expected = parent.LocalToWorld() * local;
            const glm::mat4& world = child.LocalToWorld();
            for (int c = 0; c < 4; ++c)
                for (int r = 0; r < 4; ++r)
                    EXPECT_EQ(std::bit_cast<uint32_t>(world[c][r]), std::bit_cast<uint32_t>(expected[c][r]))
                        << "column " << c << " row " << r << ": " << world[c][r] << " against " << expected[c][r]
                        << " (child at " << own.position.x << ", " << own.position.y << ", " << own.position.z
                        << "; parent at " << up.position.x << ", scaled " << up.scale.x << ")";
            const glm::vec3 p = child.Position();
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(std::bit_cast<uint32_t>(p[i]), std::bit_cast<uint32_t>(expected[3][i]));
        }
    }
}

namespace {
// Reads the pose it is told of, as a watcher must (and once when it begins to watch).
struct ReadingWatcher : TransformWatcher {
    const Transform* watched = nullptr;
    int told = 0;
    void TransformMoved(uint32_t) override {
        ++told;
        (void)watched->LocalToWorld();
    }
};
} // namespace

// A change of an ancestor skips children that wait to be worked out again already; a child
// read since, or watched, must still be reached. Each case leaves the children waiting in its
// own way, then moves, turns or stretches the root, and asks whether every pose below follows
// and whether a watcher of the grandchild (if any) heard of it.
TEST(Transform, ChangesOfAnAncestorReachChildrenReadOrWatched) {
    struct Case {
        const char* name;
        std::function<void(Transform& root, Transform& mid, Transform& other)> before;
        std::function<void(Transform& root)> change;
    };
    const glm::quat quarter = Transform::Euler({0, 90, 0});
    const auto move = [](Transform& r) { r.SetLocalPosition(r.LocalPosition() + glm::vec3(1, 0, 0)); };
    const auto turn = [&](Transform& r) { r.SetLocalRotation(r.LocalRotation() * quarter); };
    const auto stretch = [](Transform& r) { r.SetLocalScale(r.LocalScale() * 2.0f); };
    const auto changedTwice = [](Transform& r, Transform&, Transform&) {
        r.SetLocalPosition({0, 1, 0});
        (void)r.LocalToWorld(); // the root worked out, its children left waiting
        r.SetLocalRotation(Transform::Euler({0, 45, 0}));
        (void)r.LocalToWorld();
        r.SetLocalPosition({0, 2, 0});
        (void)r.LocalToWorld();
    };
    const std::vector<Case> cases = {
        {"changed, then moved", changedTwice, move},
        {"changed, then turned", changedTwice, turn},
        {"changed, then stretched", changedTwice, stretch},
        {"the sibling read, then moved",
         [&](Transform& r, Transform& m, Transform& o) {
             changedTwice(r, m, o);
             (void)o.Position();
         },
         move},
        {"the middle's rotation read, then turned",
         [&](Transform& r, Transform& m, Transform& o) {
             changedTwice(r, m, o);
             (void)m.Rotation();
         },
         turn},
        {"the middle's scale read, then stretched",
         [&](Transform& r, Transform& m, Transform& o) {
             changedTwice(r, m, o);
             (void)m.LossyScale();
         },
         stretch},
        {"the sibling's rotation read, then moved and turned",
         [&](Transform& r, Transform& m, Transform& o) {
             changedTwice(r, m, o);
             (void)o.Rotation();
             r.SetLocalPosition({5, 0, 0});
         },
         turn},
        {"a child put back, then moved",
         [&](Transform& r, Transform& m, Transform& o) {
             changedTwice(r, m, o);
             o.SetParent(nullptr);
             (void)o.LocalToWorld();
             o.SetParent(&r);
             (void)o.LocalToWorld();
         },
         move},
    };
    for (const Case& c : cases) {
        for (const bool watched : {false, true}) {
            const std::string label = std::string(c.name) + (watched ? ", watched" : "");
            Engine engine;
            Scene& scene = engine.GetScene();
            Transform& root = scene.CreateObject("root").GetTransform();
            Transform& mid = scene.CreateObject("mid", &root).GetTransform();
            Transform& other = scene.CreateObject("other", &root).GetTransform();
            Transform& leaf = scene.CreateObject("leaf", &mid).GetTransform();
            mid.SetLocalPosition({0, 0, 1});
            other.SetLocalPosition({0, 3, 0});
            leaf.SetLocalPosition({1, 0, 0});
            for (Transform* t : {&mid, &other, &leaf}) {
                (void)t->LocalToWorld();
                (void)t->Rotation();
                (void)t->LossyScale();
            }
            c.before(root, mid, other);
            ReadingWatcher watcher;
            watcher.watched = &leaf;
            if (watched) {
                leaf.Watch(&watcher, 0);
                (void)leaf.LocalToWorld();
            }
            c.change(root);
            if (watched) {
                EXPECT_EQ(watcher.told, 1) << label;
            }
            for (const Transform* t : {&mid, &other, &leaf}) {
                const glm::mat4 expected = t->Parent()->LocalToWorld() *
                                           glm::translate(glm::mat4(1.0f), t->LocalPosition()) *
                                           glm::mat4_cast(t->LocalRotation()) *
                                           glm::scale(glm::mat4(1.0f), t->LocalScale());
                const std::string at = label + ": " + t->Object().Name();
                for (int i = 0; i < 3; ++i)
                    EXPECT_NEAR(t->Position()[i], expected[3][i], 1e-4f) << at;
                EXPECT_LT(Transform::Angle(t->Rotation(), glm::normalize(t->Parent()->Rotation() * t->LocalRotation())),
                          0.01f)
                    << at;
                for (int i = 0; i < 3; ++i)
                    EXPECT_NEAR(t->LossyScale()[i], glm::length(glm::vec3(expected[i])), 1e-4f) << at;
            }
        }
    }
}
