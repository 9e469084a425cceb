// Who hears a contact: every active, enabled component whose class hears contacts, on the
// collider's object in component order and then on its body's object, through components
// that come, go, wake and sleep between steps and in the middle of a step's callbacks.
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <tuple>
#include <vector>

using namespace engine;

namespace {

// Logs each contact it hears as "name<other"; runs `once` at the first.
struct Ear : Component {
    Ear(std::string name, std::vector<std::string>* log) : name(std::move(name)), log(log) {}
    std::string name;
    std::vector<std::string>* log;
    std::function<void()> once;
    void OnContactStay(Collider& other) override {
        log->push_back(name + "<" + other.Object().Name());
        if (once) std::exchange(once, nullptr)();
    }
};

// Hears nothing.
struct Deaf : Component {
    void OnUpdate() override {}
};

struct Stage {
    Engine engine;
    std::vector<std::string> log;
    GameObject* rig = nullptr; // parent of a, without a body unless a case gives it one
    GameObject* a = nullptr;   // registered first: it hears each contact first
    GameObject* b = nullptr;   // touching a, with a kinematic body
    Ear* kept = nullptr;       // one a case acts on later

    Stage() {
        engine.GetLog().SetStderrEnabled(false);
        rig = &engine.GetScene().CreateObject("rig");
        a = &engine.GetScene().CreateObject("a", &rig->GetTransform());
        a->AddComponent<SphereCollider>(0.5f);
        b = &engine.GetScene().CreateObject("b");
        b->GetTransform().SetPosition({0.9f, 0.0f, 0.0f});
        b->AddComponent<SphereCollider>(0.5f);
        b->AddComponent<RigidBody>().SetKinematic(true);
    }
    Ear& Hear(GameObject& o, const std::string& name) { return o.AddComponent<Ear>(name, &log); }
};

struct HearCase {
    const char* name;
    std::function<void(Stage&)> setup;   // before the first step
    std::function<void(Stage&)> between; // between the first and the second
    std::vector<std::string> heard;      // over both steps
};
void PrintTo(const HearCase& c, std::ostream* os) {
    *os << c.name;
}

class Hearers : public testing::TestWithParam<HearCase> {};

TEST_P(Hearers, AreTheComponentsAPlainWalkWouldCall) {
    const HearCase& c = GetParam();
    Stage stage;
    c.setup(stage);
    stage.engine.Frame(Time::FIXED_DELTA);
    if (c.between) c.between(stage);
    stage.engine.Frame(Time::FIXED_DELTA);
    EXPECT_EQ(stage.log, c.heard);
}

INSTANTIATE_TEST_SUITE_P(
    Physics, Hearers,
    testing::Values(
        HearCase{"AddedBetweenSteps", [](Stage& s) { s.Hear(*s.a, "a1"); },
                 [](Stage& s) {
                     s.b->AddComponent<Deaf>();
                     s.Hear(*s.b, "b1");
                 },
                 {"a1<b", "a1<b", "b1<a"}},
        HearCase{"AddedToItsOwnObjectByACallback",
                 [](Stage& s) {
                     Ear& a1 = s.Hear(*s.a, "a1");
                     a1.once = [&s] { s.Hear(*s.a, "a2"); };
                 },
                 nullptr,
                 {"a1<b", "a2<b", "a1<b", "a2<b"}},
        HearCase{"AddedToTheOtherObjectByACallback",
                 [](Stage& s) {
                     Ear& a1 = s.Hear(*s.a, "a1");
                     a1.once = [&s] { s.Hear(*s.b, "b1"); };
                 },
                 nullptr,
                 {"a1<b", "b1<a", "a1<b", "b1<a"}},
        HearCase{"AmongManyDeafComponents",
                 [](Stage& s) {
                     for (int i = 0; i < 3; ++i)
                         s.b->AddComponent<Deaf>();
                     s.Hear(*s.b, "b5"); // after the collider, the body and three deaf ones
                     for (int i = 0; i < 36; ++i)
                         s.b->AddComponent<Deaf>();
                     s.Hear(*s.b, "b42");
                 },
                 [](Stage& s) { s.Hear(*s.b, "b43"); },
                 {"b5<a", "b42<a", "b5<a", "b42<a", "b43<a"}},
        HearCase{"DisabledByACallback",
                 [](Stage& s) {
                     Ear& a1 = s.Hear(*s.a, "a1");
                     Ear& a2 = s.Hear(*s.a, "a2");
                     a1.once = [&a2] { a2.SetEnabled(false); };
                 },
                 nullptr,
                 {"a1<b", "a1<b"}},
        HearCase{"EnabledBetweenSteps",
                 [](Stage& s) {
                     s.Hear(*s.a, "a1");
                     s.kept = &s.Hear(*s.a, "a2");
                     s.kept->SetEnabled(false);
                 },
                 [](Stage& s) { s.kept->SetEnabled(true); },
                 {"a1<b", "a1<b", "a2<b"}},
        HearCase{"ItsObjectDeactivatedByACallback",
                 [](Stage& s) {
                     Ear& a1 = s.Hear(*s.a, "a1");
                     s.Hear(*s.b, "b1");
                     a1.once = [&s] { s.b->SetActive(false); };
                 },
                 nullptr,
                 {"a1<b"}},
        HearCase{"ItsObjectDestroyedByACallback",
                 [](Stage& s) {
                     Ear& a1 = s.Hear(*s.a, "a1");
                     s.Hear(*s.b, "b1");
                     a1.once = [&s] { s.b->Destroy(); };
                 },
                 nullptr,
                 {"a1<b"}},
        HearCase{"TheBodyOnTheParentCameBetweenSteps",
                 [](Stage& s) {
                     s.Hear(*s.a, "a1");
                     s.Hear(*s.rig, "rig1");
                 },
                 [](Stage& s) { s.rig->AddComponent<RigidBody>().SetKinematic(true); },
                 {"a1<b", "a1<b", "rig1<b"}},
        HearCase{"TheBodyOnTheParentWentBetweenSteps",
                 [](Stage& s) {
                     s.Hear(*s.a, "a1");
                     s.Hear(*s.rig, "rig1");
                     s.rig->AddComponent<RigidBody>().SetKinematic(true);
                 },
                 [](Stage& s) { s.rig->GetComponent<RigidBody>()->SetEnabled(false); },
                 {"a1<b", "rig1<b", "a1<b"}},
        HearCase{"AddedToTheBodysObjectByACallback",
                 [](Stage& s) {
                     Ear& a1 = s.Hear(*s.a, "a1");
                     s.rig->AddComponent<RigidBody>().SetKinematic(true);
                     a1.once = [&s] { s.Hear(*s.rig, "rig1"); };
                 },
                 nullptr,
                 {"a1<b", "rig1<b", "a1<b", "rig1<b"}},
        HearCase{"OnAnObjectMadeAgain",
                 [](Stage& s) { s.Hear(*s.b, "b1"); },
                 [](Stage& s) {
                     s.b->Destroy();
                     s.engine.Frame(Time::FIXED_DELTA); // doomed: heard by nobody; gone at the frame's end
                     GameObject& again = s.engine.GetScene().CreateObject("b");
                     again.GetTransform().SetPosition({0.9f, 0.0f, 0.0f});
                     again.AddComponent<SphereCollider>(0.5f);
                     again.AddComponent<RigidBody>().SetKinematic(true);
                     s.Hear(again, "b2");
                 },
                 {"b1<a", "b2<a"}}),
    [](const testing::TestParamInfo<HearCase>& info) { return std::string(info.param.name); });

// Contacts come pair by pair in the order of the pairs' registration numbers (the older
// collider's, then the other's), each heard first by the older one; through many pairs,
// colliders leaving and coming back (a new number each time), and long churn.
TEST(ContactOrder, FollowsTheRegistrationOfBothColliders) {
    struct Log : Component {
        std::vector<std::pair<const Collider*, const Collider*>>* seen = nullptr;
        const Collider* own = nullptr;
        void OnContactStay(Collider& other) override { seen->emplace_back(own, &other); }
    };
    Engine engine;
    engine.GetLog().SetStderrEnabled(false);
    Random rng(5);
    std::vector<std::pair<const Collider*, const Collider*>> seen;
    std::vector<Collider*> colliders;
    std::map<const Collider*, int> registered; // the test's own count of registrations
    int registrations = 0;
    for (int i = 0; i < 300; ++i) {
        GameObject& o = engine.GetScene().CreateObject("c");
        o.GetTransform().SetPosition({rng.Range(-6.0f, 6.0f), 0.0f, rng.Range(-6.0f, 6.0f)});
        Collider& c = o.AddComponent<SphereCollider>(0.5f);
        if (i % 2 == 0) o.AddComponent<RigidBody>().SetKinematic(true);
        Log& log = o.AddComponent<Log>();
        log.seen = &seen;
        log.own = &c;
        colliders.push_back(&c);
        registered[&c] = ++registrations;
    }
    auto comeBack = [&](Collider& c) {
        c.SetEnabled(false);
        c.SetEnabled(true);
        registered[&c] = ++registrations;
    };
    for (int round = 0; round < 5; ++round) {
        for (Collider* c : colliders)
            if (rng.Range(0.0f, 1.0f) < 0.2f) comeBack(*c);
        if (round == 2)
            for (int i = 0; i < 2000; ++i) // many numbers given up: the world numbers its ranks again
                comeBack(*colliders[static_cast<size_t>(rng.Range(0.0f, 299.0f))]);
        seen.clear();
        engine.Frame(Time::FIXED_DELTA);
        std::vector<std::tuple<int, int, const Collider*, const Collider*>> pairs;
        for (Collider* a : colliders)
            for (Collider* b : colliders)
                if (registered[a] < registered[b] && (a->AttachedBody() || b->AttachedBody()) &&
                    shapes::Overlaps(a->ComputeWorldShape(), b->ComputeWorldShape(), PhysicsWorld::CONTACT_SKIN))
                    pairs.emplace_back(registered[a], registered[b], a, b);
        std::sort(pairs.begin(), pairs.end());
        std::vector<std::pair<const Collider*, const Collider*>> expected;
        for (const auto& [ra, rb, a, b] : pairs) {
            expected.emplace_back(a, b);
            expected.emplace_back(b, a);
        }
        ASSERT_GT(pairs.size(), 200u);
        ASSERT_EQ(seen, expected) << "round " << round;
    }
}

} // namespace
