#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/GridPasses.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr float STEP = Time::FIXED_DELTA; // one fixed step per frame

// Records every physics callback its object receives, as "own<other".
struct Listener : Component {
    explicit Listener(std::vector<std::string>* log) : log(log) {}
    std::vector<std::string>* log;
    std::function<void(Listener&, Collider&)> onEnter;
    int contacts = 0;
    void OnTriggerEnter(Collider& other) override {
        log->push_back(Object().Name() + "<" + other.Object().Name());
        if (onEnter) onEnter(*this, other);
    }
    void OnContactStay(Collider& /*other*/) override { ++contacts; }
};

class PhysicsTest : public testing::Test {
  protected:
    Engine engine;
    std::vector<std::string> log;

    GameObject& Make(const std::string& name, glm::vec3 position, Transform* parent = nullptr) {
        GameObject& o = engine.GetScene().CreateObject(name, parent);
        o.GetTransform().SetPosition(position);
        return o;
    }
    GameObject& Box(const std::string& name, glm::vec3 position, glm::vec3 size = glm::vec3(1.0f),
                    bool trigger = false) {
        GameObject& o = Make(name, position);
        o.AddComponent<BoxCollider>(size, glm::vec3(0.0f), trigger);
        return o;
    }
    GameObject& Ball(const std::string& name, glm::vec3 position, float radius = 0.5f, bool trigger = false) {
        GameObject& o = Make(name, position);
        o.AddComponent<SphereCollider>(radius, glm::vec3(0.0f), trigger);
        return o;
    }
    Listener& Listen(GameObject& o) { return o.AddComponent<Listener>(&log); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Frame(STEP);
    }
    size_t Count(const std::string& entry) const {
        return static_cast<size_t>(std::count(log.begin(), log.end(), entry));
    }
    std::vector<std::string> Names(const std::vector<Collider*>& colliders) const {
        std::vector<std::string> names;
        for (Collider* c : colliders)
            names.push_back(c->Object().Name());
        return names;
    }
    PhysicsWorld& World() { return engine.Physics(); }
};

} // namespace

TEST_F(PhysicsTest, TriggerEntersOncePerOverlapOnBothSidesAndAgainAfterSeparating) {
    GameObject& gate = Box("gate", {0, 0, 0}, glm::vec3(2.0f), true);
    Listen(gate);
    Listen(gate).SetEnabled(false); // a disabled component hears nothing
    GameObject& mover = Ball("mover", {0, 0, -5});
    mover.AddComponent<RigidBody>().SetKinematic(true);
    Listen(mover);

    // Through the gate in 0.5 m steps: several steps of overlap, one enter.
    for (int i = 0; i < 20; ++i) {
        mover.GetTransform().Translate({0, 0, 0.5f});
        Frames(1);
    }
    EXPECT_EQ(log, (std::vector<std::string>{"gate<mover", "mover<gate"}));
    // And back again: a new overlap.
    for (int i = 0; i < 20; ++i) {
        mover.GetTransform().Translate({0, 0, -0.5f});
        Frames(1);
    }
    EXPECT_EQ(Count("gate<mover"), 2u);
    EXPECT_EQ(Count("mover<gate"), 2u);
}

TEST_F(PhysicsTest, BodyOnAParentHearsAboutTheCollidersItCarries) {
    GameObject& gate = Box("gate", {0, 0, 0}, glm::vec3(2.0f), true);
    Listen(gate);
    GameObject& train = Make("train", {0, 0, -5});
    train.AddComponent<RigidBody>().SetKinematic(true);
    Listen(train);
    GameObject& wagon = Make("wagon", {0, 0, -5}, &train.GetTransform());
    wagon.AddComponent<BoxCollider>();
    Listen(wagon);
    train.GetTransform().SetPosition({0, 0, 0});
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"gate<wagon", "wagon<gate", "train<gate"}));
}

struct TunnelCase {
    const char* name;
    bool boxTarget;
    bool projectileIsTrigger; // else the target is the trigger
    float startZ;             // where the projectile starts; the target stands at z = 10
    float lateral;            // sideways offset of the target
    size_t expectedEnters;
};
void PrintTo(const TunnelCase& c, std::ostream* os) {
    *os << c.name;
}

class FastProjectile : public PhysicsTest, public testing::WithParamInterface<TunnelCase> {};

TEST_P(FastProjectile, MeetsATriggerBetweenStepsExactlyOnce) {
    const TunnelCase& c = GetParam();
    // 200 m/s covers 4 m per step, far more than the target's 0.6 m.
    GameObject& target = c.boxTarget
                             ? Box("enemy", {c.lateral, 0, 10}, glm::vec3(0.6f), !c.projectileIsTrigger)
                             : Ball("enemy", {c.lateral, 0, 10}, 0.3f, !c.projectileIsTrigger);
    Listen(target);
    GameObject& shot = Ball("shot", {0, 0, c.startZ}, 0.05f, c.projectileIsTrigger);
    auto& body = shot.AddComponent<RigidBody>();
    body.SetUseGravity(false);
    body.SetContinuous(true);
    body.SetVelocity({0, 0, 200});
    Listen(shot);
    Frames(10);
    EXPECT_GT(shot.GetTransform().Position().z, 30.0f);
    EXPECT_EQ(Count("enemy<shot"), c.expectedEnters);
    EXPECT_EQ(Count("shot<enemy"), c.expectedEnters);
}

INSTANTIATE_TEST_SUITE_P(Physics, FastProjectile,
                         testing::Values(TunnelCase{"SphereTargetPhase0", false, true, 0.0f, 0.0f, 1},
                                         TunnelCase{"SphereTargetPhase1", false, true, -1.3f, 0.0f, 1},
                                         TunnelCase{"SphereTargetPhase2", false, true, -2.7f, 0.1f, 1},
                                         TunnelCase{"BoxTargetPhase0", true, true, 0.0f, 0.0f, 1},
                                         TunnelCase{"BoxTargetPhase3", true, true, -3.9f, -0.3f, 1},
                                         TunnelCase{"TriggerTargetSolidShot", false, false, -1.3f, 0.0f, 1},
                                         TunnelCase{"TriggerBoxSolidShot", true, false, -2.7f, 0.2f, 1},
                                         TunnelCase{"SphereMissedBySideways", false, true, -1.3f, 0.4f, 0},
                                         TunnelCase{"BoxMissedBySideways", true, true, -1.3f, 0.4f, 0}),
                         [](const testing::TestParamInfo<TunnelCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(PhysicsTest, FastSolidBodyStopsAtAThinWall) {
    Box("wall", {0, 0, 5}, {4, 4, 0.05f});
    GameObject& shot = Ball("shot", {0, 0, 0}, 0.1f);
    auto& body = shot.AddComponent<RigidBody>();
    body.SetUseGravity(false);
    body.SetContinuous(true);
    body.SetVelocity({0, 0, 100});
    Frames(10);
    EXPECT_LT(shot.GetTransform().Position().z, 5.0f - 0.025f - 0.1f + 0.01f);
    EXPECT_GT(shot.GetTransform().Position().z, 4.5f);
    EXPECT_NEAR(body.Velocity().z, 0.0f, 1e-3f);
}

TEST_F(PhysicsTest, DisabledCollidersAndInactiveObjectsAreInvisible) {
    GameObject& parent = Make("parent", {0, 0, 0});
    GameObject& block = Make("block", {0, 0, 5}, &parent.GetTransform());
    auto& collider = block.AddComponent<BoxCollider>();
    auto visible = [&] {
        const bool ray = World().Raycast({0, 0, 0}, {0, 0, 1}, 10.0f).has_value();
        const bool overlap = !World().OverlapSphere({0, 0, 5}, 1.0f).empty();
        EXPECT_EQ(ray, overlap);
        return ray && overlap;
    };
    EXPECT_TRUE(visible());
    collider.SetEnabled(false);
    EXPECT_FALSE(visible());
    collider.SetEnabled(true);
    EXPECT_TRUE(visible());
    parent.SetActive(false);
    EXPECT_FALSE(visible());
    collider.SetEnabled(false);
    parent.SetActive(true);
    EXPECT_FALSE(visible()); // still disabled itself
    collider.SetEnabled(true);
    EXPECT_TRUE(visible());
    block.Destroy();
    Frames(1);
    EXPECT_FALSE(visible());
    EXPECT_EQ(World().ColliderCount(), 0u);
}

TEST_F(PhysicsTest, DisabledTriggerRaisesNothingAndReEnablingIsANewEnter) {
    GameObject& zone = Box("zone", {0, 0, 0}, glm::vec3(2.0f), true);
    Listen(zone);
    auto& trigger = *zone.GetComponent<BoxCollider>();
    trigger.SetEnabled(false);
    GameObject& visitor = Ball("visitor", {0, 0, 0});
    visitor.AddComponent<RigidBody>().SetKinematic(true);
    Frames(3);
    EXPECT_TRUE(log.empty());
    trigger.SetEnabled(true);
    Frames(3);
    EXPECT_EQ(Count("zone<visitor"), 1u);
    trigger.SetEnabled(false); // off and on between two steps: still a new overlap
    trigger.SetEnabled(true);
    Frames(1);
    EXPECT_EQ(Count("zone<visitor"), 2u);
}

struct MaskCase {
    const char* name;
    uint32_t mask;
    const char* rayHit; // nearest along +z, "" for none
    std::vector<std::string> overlap;
};
void PrintTo(const MaskCase& c, std::ostream* os) {
    *os << c.name;
}

class LayerMasks : public PhysicsTest, public testing::WithParamInterface<MaskCase> {};

TEST_P(LayerMasks, FilterRaysAndOverlaps) {
    const MaskCase& c = GetParam();
    Ball("zero", {0, 0, 2}).SetLayer(0);
    Ball("three", {0, 0, 4}).SetLayer(3);
    Ball("last", {0, 0, 6}).SetLayer(31);
    const auto hit = World().Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, c.mask);
    EXPECT_EQ(hit ? hit->collider->Object().Name() : std::string(), c.rayHit);
    EXPECT_EQ(Names(World().OverlapSphere({0, 0, 4}, 3.0f, c.mask)), c.overlap);
}

INSTANTIATE_TEST_SUITE_P(
    Physics, LayerMasks,
    testing::Values(
        MaskCase{"All", LayerMask::ALL, "zero", {"zero", "three", "last"}},
        MaskCase{"None", LayerMask::NONE, "", {}},
        MaskCase{"OnlyThree", LayerMask::Of(3).bits, "three", {"three"}},
        MaskCase{"OnlyLast", LayerMask::Of(31).bits, "last", {"last"}},
        MaskCase{"ThreeAndLast", (LayerMask::Of(3) | LayerMask::Of(31)).bits, "three", {"three", "last"}},
        MaskCase{"AllButLast", 0x7FFFFFFFu, "zero", {"zero", "three"}},
        MaskCase{"UnusedLayer", LayerMask::Of(7).bits, "", {}}),
    [](const testing::TestParamInfo<MaskCase>& info) { return std::string(info.param.name); });

struct DestroyCase {
    const char* name;
    std::function<void(Listener& self, Collider& other)> action;
    size_t shotCalls, firstCalls, secondCalls;
};
void PrintTo(const DestroyCase& c, std::ostream* os) {
    *os << c.name;
}

class CallbackChanges : public PhysicsTest, public testing::WithParamInterface<DestroyCase> {};

TEST_P(CallbackChanges, AreSafeAndSilenceTheObjectsTheyTakeAway) {
    const DestroyCase& c = GetParam();
    // The shot overlaps two enemies at once; its first callback changes the scene.
    GameObject& shot = Ball("shot", {0, 0, 0}, 0.5f, true);
    shot.AddComponent<RigidBody>().SetKinematic(true);
    Listener& shotListener = Listen(shot);
    bool acted = false;
    shotListener.onEnter = [&](Listener& self, Collider& other) {
        if (acted) return;
        acted = true;
        c.action(self, other);
    };
    GameObject& first = Ball("first", {0.5f, 0, 0});
    Listen(first);
    GameObject& second = Ball("second", {-0.5f, 0, 0});
    Listen(second);
    Frames(3);
    EXPECT_EQ(Count("shot<first") + Count("shot<second"), c.shotCalls);
    EXPECT_EQ(Count("first<shot"), c.firstCalls);
    EXPECT_EQ(Count("second<shot"), c.secondCalls);
}

INSTANTIATE_TEST_SUITE_P(
    Physics, CallbackChanges,
    testing::Values(
        DestroyCase{"DestroyOwnObject", [](Listener& self, Collider&) { self.Object().Destroy(); }, 1, 0, 0},
        DestroyCase{"DestroyBoth",
                    [](Listener& self, Collider& other) {
                        other.Object().Destroy();
                        self.Object().Destroy();
                    },
                    1, 0, 0},
        DestroyCase{"DestroyOther", [](Listener&, Collider& other) { other.Object().Destroy(); }, 2, 0, 1},
        DestroyCase{"DeactivateOwnObject", [](Listener& self, Collider&) { self.Object().SetActive(false); },
                    1, 0, 0},
        DestroyCase{"DisableOtherCollider", [](Listener&, Collider& other) { other.SetEnabled(false); }, 2, 0,
                    1},
        DestroyCase{"DisableOwnListener", [](Listener& self, Collider&) { self.SetEnabled(false); }, 1, 1,
                    1}),
    [](const testing::TestParamInfo<DestroyCase>& info) { return std::string(info.param.name); });

struct RayCase {
    const char* name;
    glm::vec3 origin, direction;
    float maxDistance;
    bool includeTriggers;
    const char* hit; // "" for none
    float distance;
    glm::vec3 normal;
};
void PrintTo(const RayCase& c, std::ostream* os) {
    *os << c.name;
}

class Rays : public PhysicsTest, public testing::WithParamInterface<RayCase> {};

TEST_P(Rays, HitTheNearestCollider) {
    const RayCase& c = GetParam();
    // Registered far ones first, so the answer cannot come from registration order.
    Box("distant", {0, 0, -100}, glm::vec3(2.0f));
    Ball("far", {0, 0, 10}, 1.0f);
    Make("turned", {5, 0, 0}).AddComponent<BoxCollider>();
    engine.GetScene().Find("turned")->GetTransform().SetEulerAngles({0, 45, 0});
    Box("near", {0, 0, 3});
    Ball("gate", {0, 0, 1.5f}, 0.5f, true);
    const auto hit = World().Raycast(c.origin, c.direction, c.maxDistance, LayerMask::ALL, c.includeTriggers);
    ASSERT_EQ(hit ? hit->collider->Object().Name() : std::string(), c.hit);
    if (!hit) return;
    EXPECT_NEAR(hit->distance, c.distance, 1e-4f);
    const glm::vec3 dir = glm::normalize(c.direction);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(hit->point[i], c.origin[i] + dir[i] * c.distance, 1e-4f);
        EXPECT_NEAR(hit->normal[i], c.normal[i], 1e-4f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Physics, Rays,
    testing::Values(RayCase{"TriggerFirst", {0, 0, 0}, {0, 0, 1}, 1e9f, true, "gate", 1.0f, {0, 0, -1}},
                    RayCase{"TriggersSkipped", {0, 0, 0}, {0, 0, 2}, 1e9f, false, "near", 2.5f, {0, 0, -1}},
                    RayCase{"TooShort", {0, 0, 0}, {0, 0, 1}, 0.9f, true, "", 0, {}},
                    RayCase{
                        "StartsInsideTrigger", {0, 0, 1.5f}, {0, 0, 1}, 1e9f, true, "near", 1.0f, {0, 0, -1}},
                    RayCase{"BeyondTheBlock", {0, 0, 5}, {0, 0, 1}, 1e9f, true, "far", 4.0f, {0, 0, -1}},
                    RayCase{"TurnedBox",
                            {0, 0, 0.2f},
                            {1, 0, 0},
                            1e9f,
                            true,
                            "turned",
                            4.49289f,
                            {-0.70710678f, 0, 0.70710678f}},
                    RayCase{"LongWayBack", {0, 0, 0}, {0, 0, -1}, 1e9f, true, "distant", 99.0f, {0, 0, 1}},
                    RayCase{"Nothing", {0, 0, 0}, {0, 1, 0}, 1e9f, true, "", 0, {}},
                    RayCase{"ZeroDirection", {0, 0, 0}, {0, 0, 0}, 1e9f, true, "", 0, {}}),
    [](const testing::TestParamInfo<RayCase>& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, OverlapComesInRegistrationOrderWhereverTheCollidersStand) {
    const std::vector<glm::vec3> spots = {{9, 0, 9}, {-9, 0, 0}, {0, 0, 0}, {0, 0, -9}, {9, 0, -9}};
    std::vector<GameObject*> objects;
    for (size_t i = 0; i < spots.size(); ++i)
        objects.push_back(&Ball(std::string(1, char('a' + i)), spots[i]));
    const std::vector<std::string> all = {"a", "b", "c", "d", "e"};
    EXPECT_EQ(Names(World().OverlapSphere({0, 0, 0}, 20.0f)), all);
    // Shuffle the places across cells; the order stays.
    for (size_t i = 0; i < objects.size(); ++i)
        objects[i]->GetTransform().SetPosition(spots[(i + 2) % spots.size()]);
    Frames(1);
    EXPECT_EQ(Names(World().OverlapSphere({0, 0, 0}, 20.0f)), all);
    // Re-enabling is registering anew: it goes last.
    objects[1]->GetComponent<SphereCollider>()->SetEnabled(false);
    objects[1]->GetComponent<SphereCollider>()->SetEnabled(true);
    EXPECT_EQ(Names(World().OverlapSphere({0, 0, 0}, 20.0f)),
              (std::vector<std::string>{"a", "c", "d", "e", "b"}));
}

// The grid finds cells through a dense index while the colliders lie close together, and
// through its hash table when they lie too far apart for one; a collider that moves out of
// the indexed block, or away from its cell, must be found at its new place either way.
class GridSpread : public PhysicsTest, public testing::WithParamInterface<float> {};

TEST_P(GridSpread, QueriesFollowCollidersThatLeaveTheirCells) {
    const float far = GetParam();
    GameObject& a = Ball("a", {0, 0, 0});
    GameObject& b = Ball("b", {far, 0, 0});
    GameObject& c = Ball("c", {0, 0, 3});
    EXPECT_EQ(Names(World().OverlapSphere({far, 0, 0}, 1.0f)), std::vector<std::string>{"b"});
    // b moves beyond everything seen so far, then c leaves its cell for a's.
    b.GetTransform().SetPosition({-2.0f * far, 0, far});
    c.GetTransform().SetPosition({0.5f, 0, 0});
    EXPECT_TRUE(World().OverlapSphere({far, 0, 0}, 1.0f).empty());
    EXPECT_EQ(Names(World().OverlapSphere({-2.0f * far, 0, far}, 1.0f)), std::vector<std::string>{"b"});
    EXPECT_EQ(Names(World().OverlapSphere({0, 0, 0}, 0.5f)), (std::vector<std::string>{"a", "c"}));
    EXPECT_TRUE(World().OverlapSphere({0, 0, 3}, 1.0f).empty());
    const auto hit = World().Raycast({-2.0f * far - 5.0f, 0, far}, {1, 0, 0}, 10.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(&hit->collider->Object(), &b);
    // Gone from a shared cell: the one left is still found.
    a.GetComponent<SphereCollider>()->SetEnabled(false);
    EXPECT_EQ(Names(World().OverlapSphere({0, 0, 0}, 0.5f)), std::vector<std::string>{"c"});
}

INSTANTIATE_TEST_SUITE_P(Physics, GridSpread, testing::Values(20.0f, 1e5f),
                         [](const testing::TestParamInfo<float>& info) {
                             return info.param < 1000.0f ? std::string("Close") : std::string("FarApart");
                         });

TEST_F(PhysicsTest, QueriesSeeTransformsMovedSinceTheLastStep) {
    GameObject& block = Box("block", {0, 0, 50});
    EXPECT_FALSE(World().Raycast({0, 0, 0}, {0, 0, 1}, 10.0f));
    block.GetTransform().SetPosition({0, 0, 5});
    ASSERT_TRUE(World().Raycast({0, 0, 0}, {0, 0, 1}, 10.0f));
    block.GetComponent<BoxCollider>()->SetSize({1, 1, 4});
    EXPECT_NEAR(World().Raycast({0, 0, 0}, {0, 0, 1}, 10.0f)->distance, 3.0f, 1e-5f);
}

struct RestCase {
    const char* name;
    bool box;
    bool kinematic;
    float expectedY;
};
void PrintTo(const RestCase& c, std::ostream* os) {
    *os << c.name;
}

class Resting : public PhysicsTest, public testing::WithParamInterface<RestCase> {};

TEST_P(Resting, DynamicBodyIsPushedOutOfTheGroundAndTouchesIt) {
    const RestCase& c = GetParam();
    // Two ground tiles with a seam under the body: it must not be pushed out twice.
    GameObject& left = Box("left", {-0.5f, -0.5f, 0}, {1, 1, 4});
    GameObject& right = Box("right", {0.5f, -0.5f, 0}, {1, 1, 4});
    const float startY = c.kinematic ? 0.3f : 3.0f;
    GameObject& body = c.box ? Box("body", {0, startY, 0}) : Ball("body", {0, startY, 0});
    auto& rb = body.AddComponent<RigidBody>();
    rb.SetKinematic(c.kinematic);
    Listener& listener = Listen(body);
    Listener& ground = Listen(left);
    Listen(right);
    Frames(150);
    EXPECT_NEAR(body.GetTransform().Position().y, c.expectedY, 0.01f);
    EXPECT_NEAR(body.GetTransform().Position().x, 0.0f, 1e-4f);
    if (!c.kinematic) {
        EXPECT_NEAR(rb.Velocity().y, 0.0f, 1e-4f);
    }
    // Touching solids hear about it every step, on both sides.
    const int before = listener.contacts;
    const int groundBefore = ground.contacts;
    Frames(10);
    EXPECT_EQ(listener.contacts - before, 20); // one per tile per step
    EXPECT_EQ(ground.contacts - groundBefore, 10);
    EXPECT_TRUE(log.empty()); // solids raise no trigger enters
}

INSTANTIATE_TEST_SUITE_P(Physics, Resting,
                         testing::Values(RestCase{"Sphere", false, false, 0.5f},
                                         RestCase{"Box", true, false, 0.5f},
                                         RestCase{"KinematicStaysPut", false, true, 0.3f}),
                         [](const testing::TestParamInfo<RestCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(PhysicsTest, ShapesFollowTheObjectsScaleAndRotation) {
    GameObject& parent = Make("parent", {10, 0, 0});
    parent.GetTransform().SetLocalScale(glm::vec3(2.0f));
    GameObject& child = Make("child", {10, 0, 0}, &parent.GetTransform());
    auto& box = child.AddComponent<BoxCollider>(glm::vec3(1, 2, 1), glm::vec3(0, 1, 0));
    Bounds b = box.Bounds();
    EXPECT_NEAR(b.center.y, 2.0f, 1e-5f);
    EXPECT_NEAR(b.extents.x, 1.0f, 1e-5f);
    EXPECT_NEAR(b.extents.y, 2.0f, 1e-5f);
    child.GetTransform().SetEulerAngles({90, 0, 0}); // the box's height now lies along z
    b = box.Bounds();
    EXPECT_NEAR(b.extents.y, 1.0f, 1e-5f);
    EXPECT_NEAR(b.extents.z, 2.0f, 1e-5f);
    box.SetEnabled(false); // bounds stay meaningful while disabled
    EXPECT_NEAR(box.Bounds().center.x, 10.0f, 1e-5f);

    GameObject& ball = Make("ball", {0, 0, 0});
    ball.GetTransform().SetLocalScale({1, 3, 2});
    auto& sphere = ball.AddComponent<SphereCollider>(0.5f);
    EXPECT_NEAR(sphere.Bounds().extents.x, 1.5f, 1e-5f);
    EXPECT_EQ(Names(World().OverlapSphere({0, 1.9f, 0}, 0.5f)), (std::vector<std::string>{"ball"}));
}

TEST(Transform, LatestChangeStampMovesWithAnyTransformChange) {
    Engine engine;
    GameObject& o = engine.GetScene().CreateObject("o");
    const uint64_t before = Transform::LatestChangeStamp();
    EXPECT_EQ(Transform::LatestChangeStamp(), before);
    o.GetTransform().SetLocalScale(glm::vec3(2.0f));
    EXPECT_GT(Transform::LatestChangeStamp(), before);
    EXPECT_EQ(Transform::LatestChangeStamp(), o.GetTransform().ChangeStamp());
}

// The broadphase's passes run as many lanes at a time as the processor allows; each width must
// find exactly the same, so these run at every width this processor has.
class LaneWidth : public PhysicsTest, public testing::WithParamInterface<int> {
  protected:
    void SetUp() override {
        if (!passes::UseLanes(GetParam())) GTEST_SKIP() << "this processor has no " << GetParam() << " lanes";
    }
    void TearDown() override { passes::UseLanes(0); }
};
INSTANTIATE_TEST_SUITE_P(Physics, LaneWidth, testing::Values(0, 4, 1), [](const auto& info) {
    return info.param == 0 ? std::string("Widest") : std::to_string(info.param) + "Lanes";
});

// The broadphase is built again from the moved colliders as they move; whatever moves,
// resizes, switches off and on or changes parent, queries must answer exactly what testing
// every collider would.
TEST_P(LaneWidth, QueriesMatchTestingEveryColliderThroughRandomChanges) {
    Random rng(20240611);
    auto range = [&](float a, float b) { return rng.Range(a, b); };
    auto point = [&](float spread) {
        return glm::vec3(range(-spread, spread), range(-3, 3), range(-spread, spread));
    };
    std::vector<GameObject*> parents;
    for (int i = 0; i < 4; ++i) {
        parents.push_back(&Make("parent", point(30)));
        parents.back()->GetTransform().SetLocalScale(glm::vec3(range(0.5f, 2.0f)));
    }
    std::vector<Collider*> colliders;
    for (int i = 0; i < 300; ++i) {
        Transform* parent =
            i % 5 == 0 ? &parents[static_cast<size_t>(i / 5) % parents.size()]->GetTransform() : nullptr;
        GameObject& o = Make("c" + std::to_string(i), point(40), parent);
        o.SetLayer(rng.Range(0, 4));
        if (i % 3 == 0) o.GetTransform().SetEulerAngles({range(0, 360), range(0, 360), 0});
        const float size = i % 50 == 0 ? 40.0f : range(0.2f, 3.0f); // a few too big for the grid
        if (i % 2 == 0)
            colliders.push_back(&o.AddComponent<SphereCollider>(size * 0.5f, glm::vec3(0.0f), i % 7 == 0));
        else
            colliders.push_back(&o.AddComponent<BoxCollider>(glm::vec3(size, range(0.2f, 3.0f), size * 0.7f),
                                                             glm::vec3(0.0f, 0.3f, 0.0f), i % 7 == 0));
    }
    auto check = [&](int round) {
        for (int q = 0; q < 40; ++q) {
            const glm::vec3 centre = point(45);
            const float radius = range(0.0f, 12.0f);
            const LayerMask mask = q % 4 == 0 ? LayerMask(LayerMask::ALL) : LayerMask(rng.NextU32());
            const bool triggers = q % 3 != 0;
            std::vector<Collider*> expected;
            for (Collider* c : colliders)
                if (c->IsActiveAndEnabled() && mask.Contains(c->Object().Layer()) &&
                    (triggers || !c->IsTrigger()) &&
                    shapes::Overlaps(WorldShape::Sphere(centre, radius), c->ComputeWorldShape()))
                    expected.push_back(c);
            std::vector<Collider*> found = World().OverlapSphere(centre, radius, mask, triggers);
            std::sort(expected.begin(), expected.end());
            std::sort(found.begin(), found.end());
            ASSERT_EQ(found, expected) << "overlap " << q << " in round " << round;

            const glm::vec3 dir = glm::normalize(point(1.0f) + glm::vec3(0.01f));
            const float maxDistance =
                q % 5 == 0 ? std::numeric_limits<float>::infinity() : range(1.0f, 60.0f);
            float best = maxDistance;
            bool any = false;
            for (Collider* c : colliders) {
                float t = 0.0f;
                glm::vec3 n(0.0f);
                if (c->IsActiveAndEnabled() && mask.Contains(c->Object().Layer()) &&
                    (triggers || !c->IsTrigger()) &&
                    shapes::Raycast(c->ComputeWorldShape(), centre, dir, best, t, n)) {
                    best = t;
                    any = true;
                }
            }
            const auto hit = World().Raycast(centre, dir, maxDistance, mask, triggers);
            ASSERT_EQ(hit.has_value(), any) << "ray " << q << " in round " << round;
            if (any) {
                ASSERT_NEAR(hit->distance, best, 1e-4f) << "ray " << q << " in round " << round;
            }
        }
    };
    for (int round = 0; round < 12; ++round) {
        check(round);
        for (Collider* c : colliders) {
            const float roll = range(0, 1);
            Transform& t = c->GetTransform();
            if (roll < 0.25f)
                t.Translate(point(0.5f) * 0.3f); // small moves, mostly within a cell
            else if (roll < 0.35f)
                t.SetPosition(point(40)); // jumps
            else if (roll < 0.38f)
                c->SetEnabled(!c->Enabled());
            else if (roll < 0.40f) {
                if (auto* s = dynamic_cast<SphereCollider*>(c)) s->SetRadius(range(0.1f, 4.0f));
                if (auto* b = dynamic_cast<BoxCollider*>(c)) b->SetSize(glm::vec3(range(0.1f, 6.0f)));
            } else if (roll < 0.41f) {
                t.SetParent(t.Parent() ? nullptr : &parents[0]->GetTransform());
            }
        }
        parents[static_cast<size_t>(round) % parents.size()]->GetTransform().Translate(point(5));
        parents[1]->SetActive(round % 3 != 0);
        if (round == 6) World().SetCellSize(2.5f);
        if (round % 2 == 1) Frames(1);
    }
}

// One list of the caller's, reused query after query as answers grow, shrink and vanish,
// holds exactly each answer in registration order: what testing every collider in that
// order finds. Spheres, aligned and turned boxes and a few too big for the grid's cells,
// registered again now and then (each then the newest).
TEST_P(LaneWidth, AReusedListTakesEachAnswerInRegistrationOrder) {
    Random rng(77001);
    auto range = [&](float a, float b) { return rng.Range(a, b); };
    std::vector<Collider*> order; // registration order
    for (int i = 0; i < 400; ++i) {
        GameObject& o = Make("c" + std::to_string(i), {range(-30, 30), range(-2, 2), range(-30, 30)});
        if (i % 4 == 0)
            order.push_back(&o.AddComponent<BoxCollider>(glm::vec3(range(0.5f, 2.0f)), glm::vec3(0.0f), i % 12 == 0));
        else if (i % 4 == 1) {
            o.GetTransform().SetEulerAngles({0, range(10, 80), 0});
            order.push_back(&o.AddComponent<BoxCollider>(glm::vec3(range(0.5f, 2.0f))));
        } else
            order.push_back(&o.AddComponent<SphereCollider>(i % 100 == 2 ? 25.0f : range(0.2f, 1.0f)));
    }
    struct Case {
        float radius;
        bool triggers;
    };
    // Many hits, a handful, none, a list that must come back empty, and back to many.
    const Case cases[] = {{12.0f, true}, {2.0f, true}, {0.0f, true}, {30.0f, false}, {-1.0f, true},
                          {0.5f, false}, {8.0f, true}, {1e-3f, true}, {20.0f, true}};
    std::vector<Collider*> list;
    for (int round = 0; round < 6; ++round) {
        for (const Case& c : cases) {
            const glm::vec3 centre(range(-30, 30), range(-2, 2), range(-30, 30));
            std::vector<Collider*> expected;
            if (c.radius >= 0.0f)
                for (Collider* collider : order)
                    if ((c.triggers || !collider->IsTrigger()) &&
                        shapes::Overlaps(WorldShape::Sphere(centre, c.radius), collider->ComputeWorldShape()))
                        expected.push_back(collider);
            const size_t count = World().OverlapSphere(centre, c.radius, list, LayerMask{}, c.triggers);
            ASSERT_EQ(count, expected.size()) << "radius " << c.radius << " in round " << round;
            ASSERT_EQ(list, expected) << "radius " << c.radius << " in round " << round;
        }
        // A tenth register again (the newest now) and a few move.
        for (size_t k = static_cast<size_t>(round); k < order.size(); k += 10) {
            Collider* collider = order[k];
            collider->SetEnabled(false);
            collider->SetEnabled(true);
            order.erase(order.begin() + static_cast<std::ptrdiff_t>(k));
            order.push_back(collider);
        }
        for (size_t k = 0; k < order.size(); k += 7)
            order[k]->GetTransform().Translate({range(-2, 2), 0, range(-2, 2)});
    }
}

// A grid asked many times between its builds answers from rows worked out for queries; what
// it answers must stay exactly what testing every collider in registration order finds,
// whatever happened since: a few moved (tested apart), many moved (the grid built again),
// some registered again (the newest now), the ranks numbered again after thousands of
// registrations, steps with bodies about. Spheres, aligned and turned boxes, triggers, a few
// too big for the grid's cells, four layers; each round asks many times per build.
TEST_P(LaneWidth, ManyQueriesPerBuildAnswerAsTestingEveryCollider) {
    Random rng(5150);
    auto range = [&](float a, float b) { return rng.Range(a, b); };
    std::vector<Collider*> order; // registration order
    for (int i = 0; i < 320; ++i) {
        GameObject& o = Make("c" + std::to_string(i), {range(-30, 30), range(-2, 2), range(-30, 30)});
        o.SetLayer(i % 4);
        const bool trigger = i % 5 == 0;
        if (i % 4 == 0)
            order.push_back(&o.AddComponent<BoxCollider>(glm::vec3(range(0.5f, 2.0f)), glm::vec3(0.0f), trigger));
        else if (i % 4 == 1) {
            o.GetTransform().SetEulerAngles({0, range(10, 80), 0});
            order.push_back(&o.AddComponent<BoxCollider>(glm::vec3(range(0.5f, 2.0f)), glm::vec3(0.0f), trigger));
        } else
            order.push_back(
                &o.AddComponent<SphereCollider>(i % 80 == 2 ? 25.0f : range(0.2f, 1.0f), glm::vec3(0.0f), trigger));
        if (i % 16 == 3) o.AddComponent<RigidBody>().SetKinematic(true); // some in the bodies' grids
    }
    struct Query {
        float radius;
        uint32_t layers;
        bool triggers;
    };
    const Query queries[] = {{12.0f, LayerMask::ALL, true}, {3.0f, LayerMask::ALL, false}, {0.0f, 0b0001u, true},
                             {30.0f, 0b1010u, true},        {1.0f, 0b0100u, false},        {6.0f, 0b1101u, true}};
    enum Change { FEW_MOVE, MANY_MOVE, REGISTER_AGAIN, RENUMBER, STEP };
    const Change changes[] = {FEW_MOVE, MANY_MOVE, REGISTER_AGAIN, RENUMBER, STEP, FEW_MOVE, RENUMBER, MANY_MOVE};
    std::vector<Collider*> list;
    auto ask = [&](int round) {
        for (int pass = 0; pass < 8; ++pass)
            for (const Query& q : queries) {
                const glm::vec3 centre(range(-30, 30), range(-2, 2), range(-30, 30));
                std::vector<Collider*> expected;
                for (Collider* c : order)
                    if (((q.layers >> c->Object().Layer()) & 1u) && (q.triggers || !c->IsTrigger()) &&
                        shapes::Overlaps(WorldShape::Sphere(centre, q.radius), c->ComputeWorldShape()))
                        expected.push_back(c);
                World().OverlapSphere(centre, q.radius, list, LayerMask(q.layers), q.triggers);
                ASSERT_EQ(list, expected) << "radius " << q.radius << " in round " << round;
            }
    };
    ask(-1);
    for (int round = 0; round < static_cast<int>(std::size(changes)); ++round) {
        switch (changes[round]) {
        case FEW_MOVE:
            for (size_t k = static_cast<size_t>(round); k < order.size(); k += 40)
                order[k]->GetTransform().Translate({range(-3, 3), 0, range(-3, 3)});
            break;
        case MANY_MOVE:
            for (size_t k = 0; k < order.size(); k += 2)
                order[k]->GetTransform().SetPosition({range(-30, 30), range(-2, 2), range(-30, 30)});
            break;
        case REGISTER_AGAIN:
            for (size_t k = 3; k < order.size(); k += 9) {
                Collider* c = order[k];
                c->SetEnabled(false);
                c->SetEnabled(true);
                order.erase(order.begin() + static_cast<std::ptrdiff_t>(k));
                order.push_back(c);
            }
            break;
        case RENUMBER: { // one registered again so often that the ranks are numbered again
            Collider* c = order[static_cast<size_t>(round)];
            for (int again = 0; again < 2000; ++again) {
                c->SetEnabled(false);
                c->SetEnabled(true);
            }
            order.erase(order.begin() + round);
            order.push_back(c);
            break;
        }
        case STEP:
            Frames(2);
            break;
        }
        ask(round);
    }
}

// Pairs are found between neighbouring cells and among the colliders too big for a cell;
// every touching pair with a body on one side must come exactly once.
TEST_P(LaneWidth, StepFindsEveryTouchingPairOnceThroughRandomChanges) {
    struct PairLog : Component {
        std::vector<std::pair<const Collider*, const Collider*>>* seen = nullptr;
        const Collider* own = nullptr;
        void OnContactStay(Collider& other) override { seen->emplace_back(own, &other); }
        void OnTriggerEnter(Collider& other) override { seen->emplace_back(own, &other); }
    };
    Random rng(77);
    auto range = [&](float a, float b) { return rng.Range(a, b); };
    // Three layers, two of which never meet, and colliders moving between them.
    World().SetLayersCollide(1, 2, false);
    std::vector<std::pair<const Collider*, const Collider*>> seen;
    std::vector<Collider*> colliders;
    std::vector<RigidBody*> bodies;
    for (int i = 0; i < 250; ++i) {
        GameObject& o = Make("p" + std::to_string(i), {range(-12, 12), range(-2, 2), range(-12, 12)});
        o.SetLayer(i % 3);
        if (i % 4 == 0) o.GetTransform().SetEulerAngles({range(0, 90), range(0, 90), 0});
        const float size = i % 60 == 0 ? 30.0f : range(0.3f, 5.0f);
        Collider* c = nullptr;
        if (i % 2 == 0)
            c = &o.AddComponent<SphereCollider>(size * 0.5f, glm::vec3(0.0f), i % 9 == 0);
        else
            c = &o.AddComponent<BoxCollider>(glm::vec3(size, range(0.3f, 3.0f), size), glm::vec3(0.0f),
                                             i % 9 == 0);
        colliders.push_back(c);
        if (i % 3 == 0) {
            bodies.push_back(&o.AddComponent<RigidBody>());
            bodies.back()->SetKinematic(true);
        }
        auto& log = o.AddComponent<PairLog>();
        log.seen = &seen;
        log.own = c;
    }
    for (int round = 0; round < 6; ++round) {
        // Separate every trigger pair from the last round, so that each one is new now.
        for (Collider* c : colliders)
            if (c->IsTrigger()) {
                c->SetEnabled(false);
                c->SetEnabled(true);
            }
        seen.clear();
        Frames(1);
        std::vector<std::pair<const Collider*, const Collider*>> expected;
        for (Collider* a : colliders)
            for (Collider* b : colliders) {
                if (a == b || !a->IsActiveAndEnabled() || !b->IsActiveAndEnabled()) continue;
                if (!a->AttachedBody() && !b->AttachedBody()) continue;
                if (!World().LayersCollide(a->Object().Layer(), b->Object().Layer())) continue;
                if (shapes::Overlaps(a->ComputeWorldShape(), b->ComputeWorldShape(),
                                     PhysicsWorld::CONTACT_SKIN))
                    expected.emplace_back(a, b);
            }
        std::sort(expected.begin(), expected.end());
        std::sort(seen.begin(), seen.end());
        ASSERT_GT(expected.size(), 100u);
        ASSERT_EQ(seen, expected) << "round " << round; // both sides, each once
        for (Collider* c : colliders) {
            if (range(0, 1) < 0.3f) c->GetTransform().Translate({range(-3, 3), range(-1, 1), range(-3, 3)});
            if (range(0, 1) < 0.05f) c->SetEnabled(!c->Enabled());
            if (range(0, 1) < 0.05f) c->Object().SetLayer(rng.Range(0, 3));
        }
        if (round == 3)
            for (size_t i = 0; i < bodies.size(); i += 2)
                bodies[i]->SetEnabled(false);
    }
}

TEST_F(PhysicsTest, LayersKeptApartNeitherMeetNorPushButQueriesStillSeeThem) {
    constexpr int CROWD = 9, SHOTS = 10;
    engine.Physics().SetLayersCollide(CROWD, CROWD, false);
    engine.Physics().SetLayersCollide(SHOTS, 0, false);
    EXPECT_FALSE(engine.Physics().LayersCollide(CROWD, CROWD));
    EXPECT_TRUE(engine.Physics().LayersCollide(CROWD, SHOTS));
    EXPECT_FALSE(engine.Physics().LayersCollide(0, SHOTS)) << "both ways";

    // Two crowd members on top of each other, and one that leans on a wall of layer 0.
    GameObject& a = Ball("a", {0.0f, 0.0f, 0.0f});
    GameObject& b = Ball("b", {0.2f, 0.0f, 0.0f});
    GameObject& wall = Box("wall", {3.0f, 0.0f, 0.0f});
    GameObject& c = Ball("c", {2.3f, 0.0f, 0.0f});
    for (GameObject* o : {&a, &b, &c}) {
        o->SetLayer(CROWD);
        o->AddComponent<RigidBody>().SetUseGravity(false);
    }
    Listener& la = Listen(a);
    Listener& lc = Listen(c);
    // A shot flying through the crowd and through the wall.
    GameObject& shot = Ball("shot", {0.0f, 3.0f, 0.0f}, 0.2f, true);
    shot.SetLayer(SHOTS);
    auto& body = shot.AddComponent<RigidBody>();
    body.SetUseGravity(false);
    body.SetContinuous(true);
    body.SetVelocity({0.0f, -150.0f, 0.0f});
    Listen(shot);
    Frames(3);

    EXPECT_EQ(la.contacts, 0) << "the crowd does not touch itself";
    EXPECT_EQ(a.GetTransform().Position(), glm::vec3(0.0f)) << "nor push itself apart";
    EXPECT_GT(lc.contacts, 0) << "but leans on the wall";
    EXPECT_EQ(Count("shot<a"), 1u);
    EXPECT_EQ(Count("shot<wall"), 0u);
    EXPECT_EQ(engine.Physics().OverlapSphere({0.0f, 0.0f, 0.0f}, 0.1f).size(), 2u);
    engine.Physics().SetLayersCollide(CROWD, CROWD, true);
    Frames(1);
    EXPECT_GT(la.contacts, 0);
    (void)wall;
}

TEST_F(PhysicsTest, BodiesLeavingFromTheMiddleLeaveTheOthersFallingAndCanComeBack) {
    std::vector<RigidBody*> bodies;
    for (int i = 0; i < 5; ++i)
        bodies.push_back(&Ball("ball" + std::to_string(i), {10.0f * static_cast<float>(i), 10.0f, 0.0f})
                              .AddComponent<RigidBody>());
    bodies[1]->SetEnabled(false);
    bodies[3]->SetEnabled(false);
    EXPECT_EQ(World().BodyCount(), 3u);
    Frames(1);
    for (int i = 0; i < 5; ++i) {
        const bool falls = i != 1 && i != 3;
        EXPECT_EQ(bodies[static_cast<size_t>(i)]->GetTransform().Position().y < 10.0f, falls) << i;
    }
    bodies[3]->SetEnabled(true);
    EXPECT_EQ(World().BodyCount(), 4u);
    engine.Destroy(bodies[0]->Object());
    Frames(1);
    EXPECT_EQ(World().BodyCount(), 3u);
    EXPECT_LT(bodies[3]->GetTransform().Position().y, 10.0f) << "a body back in the world falls again";
    EXPECT_EQ(bodies[1]->GetTransform().Position().y, 10.0f);
    // Many bodies coming and going between steps leave the count right.
    for (int round = 0; round < 200; ++round) {
        bodies[2]->SetEnabled(false);
        bodies[2]->SetEnabled(true);
    }
    EXPECT_EQ(World().BodyCount(), 3u);
}

// Turned boxes whose bounds hold the query's point while the boxes themselves lie apart:
// every candidate fails its exact test, with more of them than a handful or fewer, and the
// caller's list comes back empty whatever it held.
TEST_F(PhysicsTest, CandidatesThatAllFailTheirExactTestLeaveNothing) {
    for (int count : {20, 3}) {
        std::vector<GameObject*> boxes;
        for (int i = 0; i < count; ++i) {
            boxes.push_back(&Box("turned" + std::to_string(i), {0, 0, 0}, glm::vec3(2.0f)));
            boxes.back()->GetTransform().SetEulerAngles({0, 45, 0});
        }
        std::vector<Collider*> list = {nullptr, nullptr};
        EXPECT_EQ(World().OverlapSphere({1.3f, 0, 1.3f}, 0.1f, list), 0u) << count << " boxes";
        EXPECT_TRUE(list.empty()) << count << " boxes";
        EXPECT_EQ(World().OverlapSphere({0.5f, 0, 0}, 0.1f).size(), static_cast<size_t>(count));
        for (GameObject* box : boxes)
            box->GetComponent<BoxCollider>()->SetEnabled(false);
    }
}

TEST_F(PhysicsTest, QueriesSeeAMovedColliderWhateverMovedAfterIt) {
    GameObject& ball = Ball("ball", {0, 0, 0});
    GameObject& carrier = Make("carrier", {0, 0, 0});
    Ball("carried", {0, 0, 10}).GetTransform().SetParent(&carrier.GetTransform());
    GameObject& plain = Make("plain", {0, 0, 0});
    ASSERT_EQ(Names(World().OverlapSphere({0, 0, 0}, 0.1f)), std::vector<std::string>{"ball"});

    ball.GetTransform().SetPosition({20, 0, 0});
    carrier.GetTransform().SetPosition({0, 0, 30}); // moves the carried ball, which has a collider, to z 40
    plain.GetTransform().SetPosition({5, 5, 5});    // the last change: of an object without one
    EXPECT_TRUE(World().OverlapSphere({0, 0, 0}, 0.1f).empty());
    EXPECT_EQ(Names(World().OverlapSphere({20, 0, 0}, 0.1f)), std::vector<std::string>{"ball"});
    EXPECT_EQ(Names(World().OverlapSphere({0, 0, 40}, 0.1f)), std::vector<std::string>{"carried"});
    EXPECT_TRUE(World().Raycast({20, 0, -5}, {0, 0, 1}, 10.0f).has_value());
}

// The world hears of moves as they happen; a subtree moved again before anything read it
// is told only once. Queries must still find every collider where it stands now.
TEST_F(PhysicsTest, QueriesFollowCollidersMovedThroughTheirAncestorsAgainAndAgain) {
    GameObject& root = Make("root", {0, 0, 0});
    GameObject& mid = Make("mid", {0, 0, 0}, &root.GetTransform());
    GameObject& ball = Make("ball", {0, 0, 0}, &mid.GetTransform());
    ball.AddComponent<SphereCollider>(0.5f);
    // Two colliders on one transform: the one left must keep following it.
    GameObject& pair = Make("pair", {0, 0, 0}, &root.GetTransform());
    pair.AddComponent<SphereCollider>(0.5f);
    auto& second = pair.AddComponent<BoxCollider>(glm::vec3(1.0f));
    EXPECT_EQ(Names(World().OverlapSphere({0, 0, 0}, 0.1f)), (std::vector<std::string>{"ball", "pair", "pair"}));
    second.SetEnabled(false);
    for (int k = 1; k <= 3; ++k) {
        const float x = 10.0f * static_cast<float>(k);
        root.GetTransform().SetPosition({x - 5.0f, 0, 0}); // twice, nothing read in between
        root.GetTransform().SetPosition({x, 0, 0});
        mid.GetTransform().SetLocalPosition({0, 0, 0}); // a change below one already waiting
        EXPECT_EQ(Names(World().OverlapSphere({x, 0, 0}, 0.1f)), (std::vector<std::string>{"ball", "pair"})) << k;
        EXPECT_TRUE(World().OverlapSphere({x - 5.0f, 0, 0}, 0.1f).empty()) << k;
    }
    mid.GetTransform().SetLocalPosition({0, 4, 0});
    EXPECT_EQ(Names(World().OverlapSphere({30, 4, 0}, 0.1f)), (std::vector<std::string>{"ball"}));
}

// A query of radius 0 is a point: it finds what contains the point and nothing beside it.
TEST_F(PhysicsTest, AnOverlapOfRadiusZeroFindsWhatHoldsThePointAndNothingElse) {
    Box("box", {0, 0, 0}, glm::vec3(2.0f));
    Ball("ball", {5, 0, 0}, 1.0f);
    Ball("far", {9, 0, 0}, 0.5f);
    EXPECT_EQ(Names(World().OverlapSphere({0.5f, 0.5f, 0.5f}, 0.0f)), (std::vector<std::string>{"box"}));
    EXPECT_EQ(Names(World().OverlapSphere({5.5f, 0, 0}, 0.0f)), (std::vector<std::string>{"ball"}));
    EXPECT_TRUE(World().OverlapSphere({3, 0, 0}, 0.0f).empty());
    EXPECT_EQ(Names(World().OverlapSphere({3, 0, 0}, 2.1f)), (std::vector<std::string>{"box", "ball"}));
}

// A frame of many moves, each followed by a query: a moved collider is hidden in its grid and
// tested apart until the moved ones are too many and the grid is built again. Each query must
// see every collider where it stands, on either side of that point, with and without bodies,
// and the registration order must hold across the grids and the moved ones.
struct MoveThenQueryCase {
    const char* name;
    int count;
    bool bodies;
};
class MoveThenQuery : public PhysicsTest, public testing::WithParamInterface<MoveThenQueryCase> {};
INSTANTIATE_TEST_SUITE_P(Physics, MoveThenQuery,
                         testing::Values(MoveThenQueryCase{"Few", 20, false}, MoveThenQueryCase{"Many", 600, false},
                                         MoveThenQueryCase{"ManyBodies", 600, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(MoveThenQuery, EveryQueryAfterAMoveSeesItWhereItStandsNow) {
    const MoveThenQueryCase& c = GetParam();
    std::vector<Transform*> balls;
    for (int i = 0; i < c.count; ++i) {
        GameObject& o = Ball("b" + std::to_string(i), {static_cast<float>(i) * 2.0f, 0, 0});
        if (c.bodies) o.AddComponent<RigidBody>().SetKinematic(true);
        balls.push_back(&o.GetTransform());
    }
    GameObject& wall = Box("wall", {-50, 0, 0}, glm::vec3(1, 1, 2000)); // far bigger than the rest
    Frames(1);
    for (int i = 0; i < c.count; ++i) {
        const auto k = static_cast<size_t>(i);
        const glm::vec3 from = balls[k]->Position();
        const glm::vec3 to = {-50.0f, 0.0f, static_cast<float>(i) * 1.5f - 450.0f}; // into the wall, in a row
        balls[k]->SetPosition(to);
        const std::vector<std::string> here = Names(World().OverlapSphere(to, 0.1f));
        ASSERT_EQ(here, (std::vector<std::string>{"b" + std::to_string(i), "wall"})) << "move " << i;
        ASSERT_TRUE(World().OverlapSphere(from, 0.1f).empty()) << "move " << i;
    }
    // All of them in the wall's reach, in registration order (the wall came last).
    const std::vector<Collider*> all = World().OverlapSphere({-50, 0, 0}, 1000.0f);
    ASSERT_EQ(all.size(), balls.size() + 1);
    for (size_t k = 0; k < balls.size(); ++k)
        EXPECT_EQ(&all[k]->Object(), &balls[k]->Object()) << k;
    EXPECT_EQ(&all.back()->Object(), &wall);
    const auto ray = World().Raycast({-60, 0, 150.75f}, {1, 0, 0}, 20.0f); // between two balls
    ASSERT_TRUE(ray.has_value());
    EXPECT_EQ(ray->collider->Object().Name(), "wall");
}

// Registration order survives colliders coming and going thousands of times (their ranks
// are numbered again now and then), for a few hits and for many.
class OrderThroughChurn : public PhysicsTest, public testing::WithParamInterface<int> {};
INSTANTIATE_TEST_SUITE_P(Physics, OrderThroughChurn, testing::Values(5, 40),
                         [](const auto& info) { return std::to_string(info.param) + "Hits"; });

TEST_P(OrderThroughChurn, OverlapKeepsRegistrationOrder) {
    std::vector<Collider*> balls;
    for (int i = 0; i < GetParam(); ++i)
        balls.push_back(Ball("b" + std::to_string(i), {0, 0, 0}).GetComponent<SphereCollider>());
    // The third leaves and comes back again and again: each time it is the newest.
    for (int round = 0; round < 3000; ++round) {
        balls[2]->SetEnabled(false);
        balls[2]->SetEnabled(true);
    }
    std::vector<Collider*> expected = balls;
    expected.erase(expected.begin() + 2);
    expected.push_back(balls[2]);
    EXPECT_EQ(World().OverlapSphere({0, 0, 0}, 0.1f), expected);
    Frames(1);
    balls[0]->SetEnabled(false);
    balls[0]->SetEnabled(true);
    std::rotate(expected.begin(), expected.begin() + 1, expected.end());
    EXPECT_EQ(World().OverlapSphere({0, 0, 0}, 0.1f), expected);
}

// A collider sent to the far edge of the float's range (the grid's extent overflows) must
// leave the others' pairs and queries as they were.
TEST_F(PhysicsTest, AColliderAtTheEdgeOfTheFloatsRangeLeavesTheRestFound) {
    std::vector<Listener*> balls;
    for (int i = 0; i < 6; ++i) {
        GameObject& o = Ball("b" + std::to_string(i), {static_cast<float>(i) * 0.9f, 0, 0});
        o.AddComponent<RigidBody>().SetKinematic(true);
        balls.push_back(&Listen(o));
    }
    for (const float x : {3e38f, -3e38f}) // (their distance is past the float's range)
        Ball("far", {x, 0, 0}).AddComponent<RigidBody>().SetKinematic(true);
    Frames(2);
    EXPECT_EQ(Names(World().OverlapSphere({0.9f, 0, 0}, 0.1f)), (std::vector<std::string>{"b1"}));
    for (size_t k = 0; k < balls.size(); ++k)
        EXPECT_GT(balls[k]->contacts, 0) << "ball " << k << " touches its neighbour";
}

// A collider on a root that only moves keeps its shape from one move to the next: a turn or a
// stretch in between must still reach it, and a collider below it must keep following it.
TEST_F(PhysicsTest, CollidersOnARootFollowItsTurnsAndStretchesBetweenMoves) {
    GameObject& root = Make("root", {0, 0, 0});
    auto& box = root.AddComponent<BoxCollider>(glm::vec3(1, 4, 1), glm::vec3(0, 2, 0));
    GameObject& child = Make("child", {0, 0, 3}, &root.GetTransform());
    auto& ball = child.AddComponent<SphereCollider>(0.5f);
    Transform& t = root.GetTransform();
    const std::vector<std::function<void()>> changes = {
        [&] { t.SetPosition({10, 0, 0}); },
        [&] { t.SetEulerAngles({90, 0, 0}); }, // the box's height now lies along z
        [&] { t.SetPosition({20, 0, 0}); },
        [&] { t.SetLocalScale({1, 2, 1}); },
        [&] { t.SetPosition({30, 0, 0}); },
        [&] {
            t.SetPosition({35, 0, 0}); // twice, nothing read in between
            t.SetPosition({40, 0, 0});
        },
        [&] { t.SetPositionAndRotation({50, 0, 0}, glm::quat(1, 0, 0, 0)); },
        [&] { t.SetPosition({60, 1, 0}); },
    };
    for (size_t k = 0; k < changes.size(); ++k) {
        changes[k]();
        if (k % 2 == 1) Frames(1);
        // Points just inside either end of the box along each axis, and the ball's centre.
        const Bounds b = box.Bounds();
        for (int axis = 0; axis < 3; ++axis)
            for (const float side : {-0.9f, 0.9f}) {
                glm::vec3 p = b.center;
                p[axis] += side * b.extents[axis];
                EXPECT_EQ(Names(World().OverlapSphere(p, 0.0f)), (std::vector<std::string>{"root"}))
                    << "change " << k << " axis " << axis << " side " << side;
            }
        EXPECT_EQ(Names(World().OverlapSphere(ball.Bounds().center, 0.0f)), (std::vector<std::string>{"child"}))
            << "change " << k;
    }
}

// A drilled track: rows of blocks without a body are drilled away behind and come ahead
// every few frames, a few bodies walk among them, shots come and go, and now and then a
// block gains a body or loses it. However the grids keep what came and went between their
// builds, queries and pairs must answer exactly what testing every collider would.
struct BlockChurnCase {
    const char* name;
    int rowsPerFrame; // rows of blocks drilled away and added each churning frame
    int everyFrames;  // frames between churns
    int shots;        // shots coming and going each frame
    bool bodiesChange;
};
class BlockChurn : public PhysicsTest, public testing::WithParamInterface<BlockChurnCase> {};
INSTANTIATE_TEST_SUITE_P(
    Physics, BlockChurn,
    testing::Values(BlockChurnCase{"ARowNowAndThen", 1, 3, 0, false}, BlockChurnCase{"ARowEachFrame", 1, 1, 2, false},
                    BlockChurnCase{"ManyRowsAtOnce", 12, 4, 0, false}, BlockChurnCase{"ShotsOnly", 0, 1, 6, false},
                    BlockChurnCase{"BodiesComeAndGo", 1, 2, 2, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(BlockChurn, QueriesAndPairsMatchTestingEveryCollider) {
    const BlockChurnCase& c = GetParam();
    struct PairLog : Component {
        std::vector<std::pair<const Collider*, const Collider*>>* seen = nullptr;
        void OnContactStay(Collider& other) override { seen->emplace_back(GetComponent<Collider>(), &other); }
        void OnTriggerEnter(Collider& other) override { seen->emplace_back(GetComponent<Collider>(), &other); }
    };
    constexpr int WIDE = 5, BLOCK_LAYER = 0, WALKERS = 9, SHOTS = 10;
    World().SetLayersCollide(WALKERS, WALKERS, false);
    World().SetLayersCollide(SHOTS, BLOCK_LAYER, false);
    Random rng(4242);
    std::vector<std::pair<const Collider*, const Collider*>> seen;
    std::vector<Collider*> live;
    auto add = [&](GameObject& o, Collider& collider) {
        o.AddComponent<PairLog>().seen = &seen;
        live.push_back(&collider);
    };
    int nextRow = 0;
    std::vector<std::vector<GameObject*>> rows;
    auto addRow = [&] {
        std::vector<GameObject*> row;
        for (int x = 0; x < WIDE; ++x) {
            GameObject& b = Box("block", {static_cast<float>(x) - 2.0f, 0.0f, static_cast<float>(nextRow)});
            add(b, *b.GetComponent<BoxCollider>());
            row.push_back(&b);
        }
        ++nextRow;
        rows.push_back(row);
    };
    auto drop = [&](GameObject& o) {
        std::erase(live, o.GetComponent<Collider>());
        o.GetComponent<Collider>()->SetEnabled(false); // leaves the world now, as a destroy would at the frame's end
    };
    for (int r = 0; r < 20; ++r)
        addRow();
    std::vector<GameObject*> walkers;
    for (int i = 0; i < 4; ++i) {
        GameObject& w = Ball("walker", {static_cast<float>(i) - 1.5f, 0.2f, -1.0f}, 0.4f);
        w.SetLayer(WALKERS);
        w.AddComponent<RigidBody>().SetKinematic(true);
        add(w, *w.GetComponent<SphereCollider>());
        walkers.push_back(&w);
    }
    // Gates that stand still ahead (bodies listed in their grid since its build), which the
    // rows that come meet.
    for (int i = 0; i < 3; ++i) {
        GameObject& g = Box("gate", {0.0f, 0.0f, 21.5f + 4.0f * static_cast<float>(i)}, glm::vec3(5.0f, 1.0f, 0.2f));
        g.SetLayer(3);
        g.AddComponent<RigidBody>().SetKinematic(true);
        add(g, *g.GetComponent<BoxCollider>());
    }
    std::vector<GameObject*> shots;
    for (int frame = 0; frame < 40; ++frame) {
        // The walkers drill forward; the rows behind them go, new ones come ahead.
        for (GameObject* w : walkers)
            w->GetTransform().Translate({rng.Range(-0.2f, 0.2f), 0.0f, 0.35f});
        if (c.rowsPerFrame && frame % c.everyFrames == 0)
            for (int r = 0; r < c.rowsPerFrame; ++r) {
                for (GameObject* b : rows.front())
                    drop(*b);
                rows.erase(rows.begin());
                addRow();
            }
        for (GameObject* s : shots)
            drop(*s);
        shots.clear();
        for (int i = 0; i < c.shots; ++i) {
            GameObject& s = Ball("shot", walkers[static_cast<size_t>(i) % walkers.size()]->GetTransform().Position() +
                                             glm::vec3(rng.Range(-1.0f, 1.0f), 0.0f, rng.Range(0.0f, 2.0f)),
                                 0.1f, true);
            s.SetLayer(SHOTS);
            s.AddComponent<RigidBody>().SetKinematic(true);
            add(s, *s.GetComponent<SphereCollider>());
            shots.push_back(&s);
        }
        if (c.bodiesChange && frame % 5 == 2) {
            // A block in the middle takes a body, and the one given one before loses it.
            GameObject& b = *rows[rows.size() / 2][static_cast<size_t>(frame) % WIDE];
            if (RigidBody* body = b.GetComponent<RigidBody>())
                body->SetEnabled(false);
            else
                b.AddComponent<RigidBody>().SetKinematic(true);
        }

        // Queries, straight after the changes.
        for (int q = 0; q < 12; ++q) {
            const glm::vec3 centre = walkers[static_cast<size_t>(q) % walkers.size()]->GetTransform().Position() +
                                     glm::vec3(rng.Range(-3.0f, 3.0f), rng.Range(-1.0f, 1.0f), rng.Range(-2.0f, 6.0f));
            const float radius = rng.Range(0.0f, 2.5f);
            std::vector<Collider*> expected;
            for (Collider* col : live)
                if (shapes::Overlaps(WorldShape::Sphere(centre, radius), col->ComputeWorldShape()))
                    expected.push_back(col);
            std::vector<Collider*> found = World().OverlapSphere(centre, radius);
            std::sort(expected.begin(), expected.end());
            std::sort(found.begin(), found.end());
            ASSERT_EQ(found, expected) << "overlap " << q << " in frame " << frame;

            const glm::vec3 dir = glm::normalize(glm::vec3(rng.Range(-0.3f, 0.3f), rng.Range(-0.1f, 0.1f), 1.0f));
            float best = 4.0f;
            const Collider* nearest = nullptr;
            for (Collider* col : live) {
                float t = 0.0f;
                glm::vec3 n(0.0f);
                if (!col->IsTrigger() && shapes::Raycast(col->ComputeWorldShape(), centre, dir, best, t, n)) {
                    best = t;
                    nearest = col;
                }
            }
            const auto hit = World().Raycast(centre, dir, 4.0f, LayerMask{}, false);
            ASSERT_EQ(hit.has_value(), nearest != nullptr) << "ray " << q << " in frame " << frame;
            if (hit) {
                ASSERT_NEAR(hit->distance, best, 1e-5f) << "ray " << q << " in frame " << frame;
            }
        }

        // Pairs: every touching pair with a body on a side, on layers that meet, both ways, once.
        seen.clear();
        Frames(1);
        std::vector<std::pair<const Collider*, const Collider*>> expected;
        for (Collider* a : live)
            for (Collider* b : live) {
                if (a == b || (!a->AttachedBody() && !b->AttachedBody()) || a->AttachedBody() == b->AttachedBody())
                    continue;
                if (!World().LayersCollide(a->Object().Layer(), b->Object().Layer())) continue;
                // A trigger pair is told when it begins; the shots are new every frame.
                if (shapes::Overlaps(a->ComputeWorldShape(), b->ComputeWorldShape(), PhysicsWorld::CONTACT_SKIN))
                    expected.emplace_back(a, b);
            }
        std::sort(expected.begin(), expected.end());
        std::sort(seen.begin(), seen.end());
        ASSERT_EQ(seen, expected) << "frame " << frame;
    }
}
