#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <utility>

using namespace engine;

namespace {

constexpr float STEP = 0.02f;

struct Tally {
    int created = 0, enabled = 0, disabled = 0, destroyed = 0;
};

/// Counts its hooks into a shared tally and runs a one-shot action from OnDisable or OnDestroy.
struct Mortal : Component {
    explicit Mortal(Tally* tally) : tally(tally) {}
    Tally* tally;
    int ticks = 0;
    std::function<void(Mortal&)> onDisable, onDestroy;
    void OnCreate() override { ++tally->created; }
    void OnEnable() override { ++tally->enabled; }
    void OnDisable() override {
        ++tally->disabled;
        if (auto f = std::exchange(onDisable, nullptr)) f(*this);
    }
    void OnDestroy() override {
        ++tally->destroyed;
        if (auto f = std::exchange(onDestroy, nullptr)) f(*this);
    }
};

Routine TickForever(Mortal* m) {
    for (;;) {
        co_await NextFrame();
        ++m->ticks; // touches its owner: must never run once the owner is gone
    }
}

/// The scene the table below works on: a victim with a child, a keeper and a bystander.
struct DyingScene {
    Engine engine;
    Tally tally;
    GameObject* victim = nullptr;
    GameObject* victimChild = nullptr;
    GameObject* keeper = nullptr;
    GameObject* bystander = nullptr;

    DyingScene() {
        Scene& scene = engine.GetScene();
        victim = &scene.CreateObject("victim");
        victimChild = &scene.CreateObject("victim child", &victim->GetTransform());
        keeper = &scene.CreateObject("keeper");
        bystander = &scene.CreateObject("bystander");
        for (GameObject* o : {victim, victimChild, keeper, bystander})
            o->AddComponent<Mortal>(&tally);
        engine.GetScene().Register("Empty", [](Engine&) {});
    }
    Mortal& VictimHooks() { return *victim->GetComponent<Mortal>(); }
};

struct DestroyHookCase {
    const char* name;
    std::function<void(DyingScene&)> arm; // makes the victim misbehave while it dies
    size_t objectsLeftAfterDestroy;       // victim destroyed with Destroy(): keeper and bystander stay
    size_t objectsLeftAfterLoad;          // a scene load: only the keeper survives
};

enum class DeathBy { Destroy, SceneLoad };

class DestroyHooks : public ::testing::TestWithParam<std::tuple<DestroyHookCase, DeathBy>> {};

} // namespace

// Whatever a dying object's hooks do to the scene, every hook stays paired, nothing of it
// runs afterwards and nothing it touched is left pointing at freed memory.
TEST_P(DestroyHooks, LeaveTheSceneConsistent) {
    const auto& [hookCase, deathBy] = GetParam();
    DyingScene s;
    s.engine.Frame(STEP);
    hookCase.arm(s);
    if (deathBy == DeathBy::Destroy) {
        s.victim->Destroy();
    } else {
        s.keeper->DontDestroyOnLoad();
        ASSERT_TRUE(s.engine.GetScene().LoadScene("Empty"));
    }
    s.engine.Frame(STEP);
    EXPECT_EQ(s.engine.Routines().Count(), 0u);
    EXPECT_EQ(s.engine.GetScene().ObjectCount(),
              deathBy == DeathBy::Destroy ? hookCase.objectsLeftAfterDestroy : hookCase.objectsLeftAfterLoad);
    s.engine.Frame(STEP);

    // Take down whatever is left the ordinary way; it walks every surviving transform.
    for (Mortal* m : s.engine.GetScene().FindObjectsOfType<Mortal>(true))
        m->Object().Destroy();
    s.engine.Frame(STEP);
    EXPECT_EQ(s.engine.GetScene().ObjectCount(), 0u);
    EXPECT_EQ(s.tally.created, s.tally.destroyed);
    EXPECT_EQ(s.tally.enabled, s.tally.disabled);
}

INSTANTIATE_TEST_SUITE_P(Misbehaviours, DestroyHooks,
                         ::testing::
                             Combine(::testing::Values(DestroyHookCase{"StartsARoutineInOnDestroy",
                                                                       [](DyingScene& s) {
                                                                           s.VictimHooks().onDestroy =
                                                                               [](Mortal& m) {
                                                                                   m.StartRoutine(
                                                                                       TickForever(&m));
                                                                               };
                                                                       },
                                                                       2, 1},
                                                       DestroyHookCase{
                                                           "StartsARoutineInOnDisable",
                                                           [](DyingScene& s) {
                                                               s.VictimHooks().onDisable = [](Mortal& m) {
                                                                   m.StartRoutine(TickForever(&m));
                                                               };
                                                           },
                                                           2, 1},
                                                       DestroyHookCase{
                                                           "AddsAComponentInOnDestroy",
                                                           [](DyingScene& s) {
                                                               s.VictimHooks().onDestroy = [](Mortal& m) {
                                                                   m.Object().AddComponent<Mortal>(m.tally);
                                                               };
                                                           },
                                                           2, 1},
                                                       DestroyHookCase{
                                                           "MakesAChildOfItselfInOnDestroy",
                                                           [](DyingScene& s) {
                                                               s.VictimHooks().onDestroy = [](Mortal& m) {
                                                                   m.GetEngine()
                                                                       .GetScene()
                                                                       .CreateObject("late child",
                                                                                     &m.GetTransform())
                                                                       .AddComponent<Mortal>(m.tally);
                                                               };
                                                           },
                                                           2, 1},
                                                       DestroyHookCase{
                                                           "HandsItsDeadChildToAnotherObject",
                                                           [](DyingScene& s) {
                                                               s.VictimHooks().onDestroy = [&s](Mortal&) {
                                                                   s.victimChild->GetTransform().SetParent(
                                                                       &s.keeper->GetTransform());
                                                               };
                                                           },
                                                           2, 1},
                                                       DestroyHookCase{
                                                           "AdoptsALiveObjectInOnDestroy",
                                                           [](DyingScene& s) {
                                                               s.VictimHooks().onDestroy = [&s](Mortal& m) {
                                                                   s.bystander->GetTransform().SetParent(
                                                                       &m.GetTransform());
                                                               };
                                                           },
                                                           1, 1},
                                                       DestroyHookCase{"DestroysTheKeeperInOnDestroy",
                                                                       [](DyingScene& s) {
                                                                           s.VictimHooks().onDestroy =
                                                                               [&s](Mortal&) {
                                                                                   s.keeper->Destroy();
                                                                               };
                                                                       },
                                                                       1, 0},
                                                       DestroyHookCase{"LeavesDebrisInOnDestroy",
                                                                       [](DyingScene& s) {
                                                                           s.VictimHooks().onDestroy =
                                                                               [](Mortal& m) {
                                                                                   m.GetEngine()
                                                                                       .GetScene()
                                                                                       .CreateObject("debris")
                                                                                       .AddComponent<Mortal>(
                                                                                           m.tally);
                                                                               };
                                                                       },
                                                                       3, 1}),
                                     ::testing::Values(DeathBy::Destroy, DeathBy::SceneLoad)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) == DeathBy::Destroy ? "_Destroy" : "_SceneLoad");
                         });

// A build for a look at what a builder makes: every object is there, templates instantiated
// inside it included, but no component is created, enabled or started, and no collider joins
// the world; a later frame runs none of them either.
TEST(Scene, ABuildWithoutHooksMakesTheObjectsAndRunsNothing) {
    Engine engine;
    Tally tally;
    Scene& scene = engine.GetScene();
    scene.Register("looked at", [&tally](Engine& e) {
        GameObject& root = e.GetScene().CreateObject("root");
        root.AddComponent<Mortal>(&tally);
        root.AddComponent<BoxCollider>();
        e.GetScene().Instantiate(Prefab<Mortal>{"made", [&tally](GameObject& o) -> Mortal& {
                                     return o.AddComponent<Mortal>(&tally);
                                 }},
                                 &root.GetTransform());
    });
    EXPECT_FALSE(scene.BuildWithoutHooks("unknown"));
    ASSERT_TRUE(scene.BuildWithoutHooks("looked at"));
    ASSERT_NE(scene.Find("root"), nullptr);
    EXPECT_NE(scene.Find("made"), nullptr);
    engine.Frame(STEP);
    EXPECT_EQ(tally.created, 0);
    EXPECT_EQ(tally.enabled, 0);
    EXPECT_EQ(engine.Physics().ColliderCount(), 0u);
}

// A child destroyed on its own and then with its parent in the same frame dies once: its
// hooks run once each, the scene count drops by exactly the two, and the bystanders stay.
TEST(Scene, AChildDestroyedTwiceWithItsParentDiesOnce) {
    DyingScene s;
    s.engine.Frame(STEP);
    const size_t before = s.engine.GetScene().ObjectCount();
    s.victimChild->Destroy();
    s.victim->Destroy();
    s.victimChild->Destroy(); // again, after its parent
    s.engine.Frame(STEP);
    EXPECT_EQ(s.tally.destroyed, 2);
    EXPECT_EQ(s.tally.disabled, 2);
    EXPECT_EQ(s.engine.GetScene().ObjectCount(), before - 2);
    EXPECT_NE(s.engine.GetScene().Find("keeper"), nullptr);
    EXPECT_NE(s.engine.GetScene().Find("bystander"), nullptr);
    s.engine.Frame(STEP);
    EXPECT_EQ(s.tally.destroyed, 2);
}

// An engine going away takes its scene down without hooks, object after object in the order
// they were made: a collider leaving its transform must not reach a parent that went before
// it (the memory checkers of the debug build see it if it does). Parents made first, and
// children made first and given their parents after.
TEST(Scene, ATornDownSceneFreesWatchedChildrenWhateverWentFirst) {
    for (const bool childrenFirst : {false, true}) {
        Engine engine;
        Scene& scene = engine.GetScene();
        GameObject* parent = childrenFirst ? nullptr : &scene.CreateObject("parent");
        GameObject& child = scene.CreateObject("child", parent ? &parent->GetTransform() : nullptr);
        GameObject& grandchild = scene.CreateObject("grandchild", &child.GetTransform());
        if (childrenFirst) {
            parent = &scene.CreateObject("parent");
            child.GetTransform().SetParent(&parent->GetTransform());
        }
        for (GameObject* o : {&child, &grandchild}) {
            o->AddComponent<BoxCollider>();
            o->AddComponent<SphereCollider>(); // a second one on the same transform
        }
        engine.Frame(STEP);
        EXPECT_EQ(child.GetTransform().Parent(), &parent->GetTransform());
    }
}
