#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Which of four colliders on one transform leave (by their place in the order they came), and
// which of them come back, before the transform moves.
struct Case {
    const char* name;
    std::vector<size_t> leave;
    std::vector<size_t> back;
};

const Case CASES[] = {
    {"none", {}, {}},
    {"the first", {0}, {}},
    {"the last", {3}, {}},
    {"one in the middle", {1}, {}},
    {"two in the middle", {1, 2}, {}},
    {"all but one", {0, 1, 3}, {}},
    {"all", {0, 1, 2, 3}, {}},
    {"the middle one back", {1, 2}, {1}},
    {"all back in another order", {0, 1, 2, 3}, {2, 0, 3, 1}},
};

// Every collider still on a moving transform is found where the transform went, and none
// that left, whichever of those sharing it left or came back.
TEST(SharedTransform, CollidersFollowTheirTransformWhicheverOfThemLeave) {
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        Engine engine;
        engine.GetLog().SetStderrEnabled(false);
        GameObject& o = engine.GetScene().CreateObject("o");
        std::vector<SphereCollider*> colliders;
        for (int i = 0; i < 4; ++i)
            colliders.push_back(&o.AddComponent<SphereCollider>(0.5f + 0.1f * static_cast<float>(i)));
        engine.Frame(Time::FIXED_DELTA);
        for (size_t i : c.leave)
            colliders[i]->SetEnabled(false);
        for (size_t i : c.back)
            colliders[i]->SetEnabled(true);
        for (int k = 1; k <= 3; ++k) {
            const glm::vec3 at(20.0f * static_cast<float>(k), 0.0f, 0.0f);
            o.GetTransform().SetPosition(at);
            std::vector<Collider*> found = engine.Physics().OverlapSphere(at, 0.1f);
            std::sort(found.begin(), found.end());
            std::vector<Collider*> expected;
            for (SphereCollider* s : colliders)
                if (s->Enabled()) expected.push_back(s);
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(found, expected) << "move " << k;
            EXPECT_TRUE(engine.Physics().OverlapSphere(at - glm::vec3(20.0f, 0.0f, 0.0f), 0.1f).empty()) << k;
            engine.Frame(Time::FIXED_DELTA);
        }
    }
}

} // namespace
