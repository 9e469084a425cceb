/*
 * Runs a whole engine frame by frame and checks the order in which it calls component hooks and
 * routines, and when objects are made, recycled, put to sleep and destroyed. Most tests let
 * components write to a shared list of strings and compare it with the exact sequence expected.
 * Creation and enabling happen at once, while starting waits for a frame, and destruction and
 * scene loads wait for a frame's end. Events, random numbers, time scaling and date texts are
 * tested alongside.
 */
#include "engine/core/Engine.h"
#include "tests/CaseName.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr float STEP = 0.02f; // one fixed step per frame keeps the order easy to read

// Appends "name.hook" to a list owned by the test for each hook it receives. Several recorders can
// share one list, which is how the order between objects becomes visible.
struct Recorder : Component {
    explicit Recorder(std::vector<std::string>* log, std::string name = "r")
        : log(log), name(std::move(name)) {}
    std::vector<std::string>* log;
    std::string name;
    void Add(const char* hook) { log->push_back(name + "." + hook); }
    void OnCreate() override { Add("create"); }
    void OnEnable() override { Add("enable"); }
    void OnStart() override { Add("start"); }
    void OnUpdate() override { Add("update"); }
    void OnPhysicsStep() override { Add("physics"); }
    void OnLateUpdate() override { Add("late"); }
    void OnDisable() override { Add("disable"); }
    void OnDestroy() override { Add("destroy"); }
};

// Has no hooks of its own; it gives routines a component to run on, and serves as a plain
// component where a test needs one.
struct RoutineHost : Component {};

} // namespace

TEST(Engine, FrameOrderAndLifecycleHooks) {
    Engine engine;
    std::vector<std::string> log;
    GameObject& o = engine.GetScene().CreateObject("o");
    auto& r = o.AddComponent<Recorder>(&log);
    // Adding a component to an active object creates and enables it inside the call. OnStart is
    // not there yet: it comes with the next frame.
    EXPECT_EQ(log, (std::vector<std::string>{"r.create", "r.enable"}));
    log.clear();
    // The list is passed as a parameter, not captured. A coroutine keeps copies of its parameters,
    // but captures live in the lambda object, which is gone after this statement while the routine
    // still runs.
    r.StartRoutine([](std::vector<std::string>* log) -> Routine {
        for (;;) {
            co_await NextFrame();
            log->push_back("routine");
            co_await EndOfFrame();
            log->push_back("endOfFrame");
        }
    }(&log));
    engine.Frame(STEP);
    // NextFrame resumes between the update and late hooks, and EndOfFrame after the late ones. The
    // physics step comes before the update.
    EXPECT_EQ(log, (std::vector<std::string>{"r.start", "r.physics", "r.update", "routine", "r.late",
                                             "endOfFrame"}));
    log.clear();
    o.SetActive(false);
    o.SetActive(true);
    o.Destroy();
    // Switching the object off and on calls its hooks at once, but Destroy adds nothing to the
    // list yet.
    EXPECT_EQ(log, (std::vector<std::string>{"r.disable", "r.enable"}));
    engine.Frame(STEP); // the routine died with the deactivation
    // The object still gets one full frame before it is disabled and destroyed. There is no second
    // "r.start", since being enabled again does not start a component anew.
    EXPECT_EQ(log, (std::vector<std::string>{"r.disable", "r.enable", "r.physics", "r.update", "r.late",
                                             "r.disable", "r.destroy"}));
}

TEST(Engine, ObjectMadeMidFrameStartsBeforeItsFirstUpdate) {
    Engine engine;
    std::vector<std::string> log;
    struct Spawner : Component {
        std::vector<std::string>* log = nullptr;
        bool spawned = false;
        void OnUpdate() override {
            if (spawned) return;
            spawned = true;
            GetEngine().GetScene().CreateObject("child").AddComponent<Recorder>(log, "c");
        }
    };
    engine.GetScene().CreateObject("s").AddComponent<Spawner>().log = &log;
    engine.Frame(0.01f); // no fixed step due yet
    // The child was made during the update pass, yet it gets neither a start nor a late update in
    // that frame.
    EXPECT_EQ(log, (std::vector<std::string>{"c.create", "c.enable"}));
    // The two frames of 0.01 s add up to one fixed step of 0.02 s, so physics runs now, and the
    // start must come before it.
    engine.Frame(0.01f);
    EXPECT_EQ(log, (std::vector<std::string>{"c.create", "c.enable", "c.start", "c.physics", "c.update",
                                             "c.late"}));
}

namespace {

/// Shows an object at one hook of one frame: a kept, inactive one made over by Recycle, or a
/// fresh one.
struct Reviver : Component {
    std::vector<std::string>* log = nullptr;
    std::string when;            // "physics", "update" or "late"
    GameObject* kept = nullptr;  // recycled when set, else a fresh object is made
    GameObject* shown = nullptr; // the object shown
    void Act(const char* hook) {
        // Acts once only: after the first match `shown` is set and later frames do nothing.
        if (shown || when != hook) return;
        if (kept) {
            // Recycle is called while the object is still inactive, so that the activation on the
            // next line is already that of a made-over object.
            GetEngine().GetScene().Recycle(*kept);
            kept->SetActive(true);
            shown = kept;
        } else {
            shown = &GetEngine().GetScene().CreateObject("o");
            shown->AddComponent<Recorder>(log, "o");
        }
    }
    void OnPhysicsStep() override { Act("physics"); }
    void OnUpdate() override { Act("update"); }
    void OnLateUpdate() override { Act("late"); }
};

/// The hooks the shown object receives over the frame it is shown in and the next, without
/// its OnCreate (which a recycled one had long before).
std::vector<std::string> HooksOfShown(const std::string& when, bool recycled) {
    Engine engine;
    std::vector<std::string> log;
    auto& reviver = engine.GetScene().CreateObject("reviver").AddComponent<Reviver>();
    reviver.log = &log;
    if (recycled) {
        // Made after the reviver: it stands later in every hook list, where the pass that
        // shows it again would reach it if it had not to start again first.
        GameObject& kept = engine.GetScene().CreateObject("o");
        kept.AddComponent<Recorder>(&log, "o");
        // The child gives the kept object a subtree, so that the numbering of a recycled subtree
        // can be checked below.
        engine.GetScene().CreateObject("child", &kept.GetTransform());
        // Lets the kept object start and run once. A later "o.start" then shows that recycling
        // made it start again. `when` is still empty here, so the reviver does nothing in this
        // frame.
        engine.Frame(STEP);
        kept.SetActive(false);
        reviver.kept = &kept;
    }
    reviver.when = when;
    // Ids grow with each object made, so the marker's id divides those given earlier from those
    // given when the object is shown.
    const uint64_t before = engine.GetScene().CreateObject("marker").Id();
    log.clear();
    engine.Frame(STEP);
    engine.Frame(STEP);
    EXPECT_NE(reviver.shown, nullptr);
    if (reviver.shown) {
        EXPECT_GT(reviver.shown->Id(), before) << "a shown object has a new id, as a new one does";
        // Only the kept object was given a child, so the fresh case skips this check.
        if (reviver.shown->GetTransform().ChildCount() > 0) {
            EXPECT_EQ(reviver.shown->GetTransform().GetChild(0)->Object().Id(), reviver.shown->Id() + 1)
                << "its subtree is numbered after it, as a build numbers it";
        }
    }
    // A fresh object logs its creation and a recycled one does not; without this line the two
    // lists could never be equal.
    std::erase(log, "o.create");
    return log;
}

// The parameter is the hook from which the object is shown, as Reviver::when expects it.
class RecycledObject : public testing::TestWithParam<const char*> {};

} // namespace

TEST_P(RecycledObject, GetsTheHooksOfANewOneMadeAtTheSameMoment) {
    const std::vector<std::string> fresh = HooksOfShown(GetParam(), false);
    EXPECT_EQ(HooksOfShown(GetParam(), true), fresh);
    // Two empty lists would be equal as well, so the content is checked too: the object must be
    // enabled first and must have started.
    ASSERT_GE(fresh.size(), 4u);
    EXPECT_EQ(fresh.front(), "o.enable");
    EXPECT_NE(std::find(fresh.begin(), fresh.end(), "o.start"), fresh.end());
}
INSTANTIATE_TEST_SUITE_P(Moments, RecycledObject, testing::Values("physics", "update", "late"),
                         [](const auto& info) { return std::string(info.param); });

TEST(Engine, BuildDefersCreationUntilTheWholeObjectIsMade) {
    Engine engine;
    std::vector<std::string> log;
    struct Reader : Component {
        int* seen = nullptr;
        int value = 0;
        // Copies the value as it stands when the hook runs: 0 if creation came straight from
        // AddComponent, 7 if it waited for the build function to finish.
        void OnCreate() override { *seen = value; }
    };
    int seen = -1;
    Prefab<Reader> prefab{"reader", [&](GameObject& root) -> Reader& {
                              auto& r = root.AddComponent<Reader>();
                              r.seen = &seen;
                              r.value = 7; // a designer value, set before OnCreate
                              return r;
                          }};
    // Runs the build function with OnCreate held back, and places the root at the given position.
    Reader& made = engine.GetScene().Instantiate(prefab, glm::vec3(1, 2, 3));
    EXPECT_EQ(seen, 7);
    EXPECT_EQ(made.GetTransform().Position(), glm::vec3(1, 2, 3));
    EXPECT_EQ(made.Object().Name(), "reader");
}

struct ScaleCase {
    float timeScale;
    int framesUntilDone; // at 0.1 s per frame, for a 1.2 s scaled wait
};

class RoutineTimeScale : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(RoutineTimeScale, ScaledWaitFollowsTimeScaleAndRealWaitDoesNot) {
    Engine engine;
    engine.GetTime().SetTimeScale(GetParam().timeScale);
    auto& host = engine.GetScene().CreateObject("h").AddComponent<RoutineHost>();
    int scaledDoneAt = -1, realDoneAt = -1, frame = 0;
    host.StartRoutine([](int* doneAt, int* frame) -> Routine {
        // At 0.1 s per frame, scale 1 needs 12 frames for 1.2 s. Scale 4 gains 0.4 s per frame and
        // needs 3. At scale 0 the wait never ends, so the marker stays at -1.
        co_await WaitSeconds(1.2f);
        *doneAt = *frame;
    }(&scaledDoneAt, &frame));
    host.StartRoutine([](int* doneAt, int* frame) -> Routine {
        co_await WaitRealSeconds(0.5f);
        *doneAt = *frame;
    }(&realDoneAt, &frame));
    // The loop counts in the outer variable because the routines read it through their pointer to
    // note the frame in which they resume.
    for (frame = 1; frame <= 40; ++frame)
        engine.Frame(0.1f);
    EXPECT_EQ(scaledDoneAt, GetParam().framesUntilDone);
    // 0.5 s of real time is five frames at each of the scales.
    EXPECT_EQ(realDoneAt, 5);
}

INSTANTIATE_TEST_SUITE_P(Scales, RoutineTimeScale,
                         ::testing::Values(ScaleCase{0.0f, -1}, ScaleCase{1.0f, 12}, ScaleCase{4.0f, 3}),
                         [](const auto& info) { return "Scale" + casename::Number(info.param.timeScale); });

TEST(Engine, WaitUntilAndNestedRoutines) {
    Engine engine;
    auto& host = engine.GetScene().CreateObject("h").AddComponent<RoutineHost>();
    bool gate = false;
    std::vector<int> steps;
    struct Local {
        static Routine Inner(std::vector<int>* steps) {
            steps->push_back(2);
            co_await NextFrame();
            steps->push_back(3);
        }
        static Routine Outer(bool* gate, std::vector<int>* steps) {
            steps->push_back(1);
            // The inner routine runs straight away up to its first wait, and the outer one goes on
            // only when it has finished.
            co_await Inner(steps);
            co_await WaitUntil([gate] { return *gate; });
            steps->push_back(4);
        }
    };
    host.StartRoutine(Local::Outer(&gate, &steps));
    // StartRoutine itself runs the routine up to its first real wait, so both steps are there
    // before any frame.
    EXPECT_EQ(steps, (std::vector<int>{1, 2}));
    engine.Frame(0.01f);
    engine.Frame(0.01f);
    // The inner routine has finished, but the closed gate holds the outer one before step 4.
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 3}));
    gate = true;
    engine.Frame(0.01f);
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 3, 4}));
    // A routine that has run to its end is no longer counted.
    EXPECT_EQ(engine.Routines().Count(), 0u);
}

TEST(Engine, DestroyIsDeferredToTheEndOfTheFrame) {
    Engine engine;
    std::vector<std::string> log;
    GameObject& parent = engine.GetScene().CreateObject("parent");
    GameObject& child = engine.GetScene().CreateObject("child", &parent.GetTransform());
    child.AddComponent<Recorder>(&log, "child");
    WeakRef<GameObject> weakChild(&child);
    engine.Frame(STEP);
    log.clear();
    parent.Destroy();
    parent.Destroy(); // twice is harmless
    // Until the frame ends, the child can still be found and the weak reference still holds.
    EXPECT_NE(engine.GetScene().Find("child"), nullptr);
    EXPECT_TRUE(weakChild);
    engine.Frame(STEP);
    // Destroying the parent takes the child along, but only after the child has had all its hooks
    // of that frame.
    EXPECT_EQ(log, (std::vector<std::string>{"child.physics", "child.update", "child.late", "child.disable",
                                             "child.destroy"}));
    EXPECT_EQ(engine.GetScene().Find("child"), nullptr);
    EXPECT_FALSE(weakChild);
    EXPECT_EQ(engine.GetScene().ObjectCount(), 0u);
}

TEST(Engine, DeactivatingAParentStopsTheRoutinesBelowIt) {
    Engine engine;
    GameObject& parent = engine.GetScene().CreateObject("parent");
    auto& host = engine.GetScene().CreateObject("child", &parent.GetTransform()).AddComponent<RoutineHost>();
    int ticks = 0;
    host.StartRoutine([](int* ticks) -> Routine {
        for (;;) {
            co_await NextFrame();
            ++*ticks;
        }
    }(&ticks));
    engine.Frame(STEP);
    EXPECT_EQ(ticks, 1);
    parent.SetActive(false);
    // A return value of 0 means that no routine was started.
    EXPECT_EQ(host.StartRoutine([]() -> Routine { co_return; }()), 0u); // inactive: refused
    parent.SetActive(true);
    engine.Frame(STEP);
    // Activating the parent again does not bring the routine back: the count stays at 1 and no
    // routine is left.
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(engine.Routines().Count(), 0u);
}

TEST(Engine, SceneReloadRebuildsEverythingButSurvivors) {
    Engine engine;
    int builds = 0;
    engine.GetScene().Register("GameScene", [&builds](Engine& e) {
        ++builds;
        e.GetScene().CreateObject("manager").AddComponent<RoutineHost>();
    });
    GameObject& survivor = engine.GetScene().CreateObject("audio");
    survivor.DontDestroyOnLoad();
    // An unregistered name is reported at once by the return value, although loading itself is
    // deferred.
    EXPECT_FALSE(engine.GetScene().LoadScene("Nowhere"));
    ASSERT_TRUE(engine.GetScene().LoadScene("GameScene"));
    EXPECT_EQ(builds, 0); // deferred to the end of the frame
    engine.Frame(STEP);
    EXPECT_EQ(builds, 1);
    // Refers to the manager of the first build. After the reload it must be empty, while a search
    // by name finds the new manager.
    WeakRef<GameObject> first(engine.GetScene().Find("manager"));
    ASSERT_TRUE(first);
    engine.GetScene().LoadScene("GameScene");
    engine.Frame(STEP);
    EXPECT_EQ(builds, 2);
    EXPECT_FALSE(first);
    EXPECT_NE(engine.GetScene().Find("manager"), nullptr);
    // The address is compared, so this must be the same object and not one rebuilt under its name.
    EXPECT_EQ(engine.GetScene().Find("audio"), &survivor);
    EXPECT_EQ(engine.GetScene().ActiveSceneName(), "GameScene");
    EXPECT_EQ(engine.GetScene().FindObjectsOfType<RoutineHost>().size(), 1u);
}

TEST(Engine, DeltaIsCappedAndScaled) {
    Engine engine;
    engine.GetTime().SetTimeScale(2.0f);
    engine.Frame(1.0f);
    // The 1 s frame is first capped to 1/3 s and then doubled to 2/3 s. Scaling before the cap
    // would give 1/3. The unscaled delta keeps the full second.
    EXPECT_FLOAT_EQ(engine.GetTime().DeltaTime(), 2.0f / 3.0f);
    EXPECT_FLOAT_EQ(engine.GetTime().UnscaledDeltaTime(), 1.0f);
}

TEST(Events, ListenersRunInOrderAndCanBeRemovedWhileInvoking) {
    Event<int> e;
    std::vector<int> calls;
    ListenerHandle second = 0;
    e.AddListener([&](int v) {
        calls.push_back(v);
        // The handle is captured by reference, since the second listener is added only after this
        // one. On the second Invoke it has already been removed, and removing it again changes
        // nothing.
        e.RemoveListener(second);
    });
    second = e.AddListener([&](int v) { calls.push_back(v * 10); });
    e.AddListener([&](int v) { calls.push_back(v * 100); });
    e.Invoke(1);
    e.Invoke(2);
    // The second listener is gone before its turn in the very first Invoke, so neither 10 nor 20
    // appears, and the third still runs after it.
    EXPECT_EQ(calls, (std::vector<int>{1, 100, 2, 200}));
}

TEST(RandomGenerator, RangesAndSeeding) {
    Random a(42), b(42);
    bool sawTop = false;
    for (int i = 0; i < 10000; ++i) {
        const int v = a.Range(0, 3);
        EXPECT_EQ(v, b.Range(0, 3));
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        const float f = a.Range(1.0f, 2.0f);
        // The result is not needed, but the draw is: both generators must make the same calls to
        // stay in step for the comparison in the next round.
        b.Range(1.0f, 2.0f);
        ASSERT_GE(f, 1.0f);
        ASSERT_LE(f, 2.0f);
        sawTop |= v == 2;
    }
    // The integer range leaves out its upper bound, so 2 is the top value of Range(0, 3) and must
    // turn up.
    EXPECT_TRUE(sawTop);
    // An empty range gives back its bound.
    EXPECT_EQ(a.Range(5, 5), 5);
}

TEST(ClockText, FormatsAndParsesTheDefaultDateTimeText) {
    const LocalDateTime t{2026, 12, 29, 22, 5, 9};
    EXPECT_EQ(Clock::Format(t), "12/29/2026 22:05:09");
    EXPECT_EQ(Clock::Parse("12/29/2026 22:05:09"), t);
    EXPECT_FALSE(Clock::Parse("13/01/2026 00:00:00"));
    EXPECT_FALSE(Clock::Parse("garbage"));
}

TEST(Engine, HooksReachComponentsWhoseClassOrABaseOverridesThem) {
    // The frame loop calls a hook only on classes that define it; an inherited override counts.
    struct Updating : Component {
        int updates = 0;
        void OnUpdate() override { ++updates; }
    };
    struct Derived : Updating {
        int lates = 0;
        void OnLateUpdate() override { ++lates; }
    };
    Engine engine;
    auto& derived = engine.GetScene().CreateObject("d").AddComponent<Derived>();
    engine.GetScene().CreateObject("plain").AddComponent<RoutineHost>();
    engine.Frame(STEP);
    engine.Frame(STEP);
    // OnUpdate comes from the base class and OnLateUpdate from the derived one; both must be
    // called once per frame.
    EXPECT_EQ(derived.updates, 2);
    EXPECT_EQ(derived.lates, 2);
}

namespace {

// A recorder that sleeps and wakes when told; `waker`, if set, wakes `sleeper` from its update.
struct Sleeper : Recorder {
    using Recorder::Recorder;
    Sleeper* wakes = nullptr;
    bool sleepInUpdate = false;
    void OnUpdate() override {
        // Logs before anything else, so the update in which a component falls asleep is still in
        // the list.
        Recorder::OnUpdate();
        if (wakes) wakes->Wake();
        if (sleepInUpdate) Sleep();
    }
    // The qualified name is needed here and in Wake: a plain call would find this method again and
    // recurse without end.
    void Sleep() { Component::Sleep(); }
    void Wake() { Component::Wake(); }
};

struct SleepCase {
    const char* name;
    const char* waker; // "", "a" (placed before the sleeper) or "c" (after it)
    std::vector<std::string> frame;
};

class SleepingComponent : public testing::TestWithParam<SleepCase> {};

} // namespace

// Asleep, a component misses every per-frame hook, and others keep theirs in their order; woken
// by one placed before it, it is called in its own place in that very pass; by one after it,
// from the next pass on. Its lifecycle hooks do not depend on it.
TEST_P(SleepingComponent, MissesTheFrameHooksAndComesBackInItsPlace) {
    Engine engine;
    std::vector<std::string> log;
    auto& a = engine.GetScene().CreateObject("a").AddComponent<Sleeper>(&log, "a");
    auto& s = engine.GetScene().CreateObject("s").AddComponent<Sleeper>(&log, "s");
    auto& c = engine.GetScene().CreateObject("c").AddComponent<Sleeper>(&log, "c");
    // Takes the creation and start hooks out of the way, so that the measured frame holds only
    // per-frame hooks.
    engine.Frame(STEP);
    s.Sleep();
    s.Object().SetActive(false);
    s.Object().SetActive(true); // enabled again, still asleep
    if (std::string(GetParam().waker) == "a") a.wakes = &s;
    if (std::string(GetParam().waker) == "c") c.wakes = &s;
    log.clear();
    engine.Frame(STEP);
    EXPECT_EQ(log, GetParam().frame);
    // Only the case with an empty waker leaves the component asleep after the frame.
    EXPECT_EQ(s.Asleep(), std::string(GetParam().waker).empty());
}

// Waking happens in the update pass, so "s.physics" is missing in each case. Woken by "a", the
// sleeper is still ahead in that pass and gets its update. Woken by "c", its place has passed, so
// its first hook is the late update.
INSTANTIATE_TEST_SUITE_P(Wakers, SleepingComponent,
                         testing::Values(SleepCase{"NobodyWakesIt",
                                                   "",
                                                   {"a.physics", "c.physics", "a.update", "c.update",
                                                    "a.late", "c.late"}},
                                         SleepCase{"WokenBeforeItsPlace",
                                                   "a",
                                                   {"a.physics", "c.physics", "a.update", "s.update",
                                                    "c.update", "a.late", "s.late", "c.late"}},
                                         SleepCase{"WokenAfterItsPlace",
                                                   "c",
                                                   {"a.physics", "c.physics", "a.update", "c.update",
                                                    "a.late", "s.late", "c.late"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Engine, AComponentThatSleepsInItsUpdateGetsNoLaterHookUntilWoken) {
    Engine engine;
    std::vector<std::string> log;
    auto& s = engine.GetScene().CreateObject("s").AddComponent<Sleeper>(&log, "s");
    s.sleepInUpdate = true;
    engine.Frame(STEP);
    engine.Frame(STEP);
    // The late hook of the first frame is already missing, and the second frame adds nothing at
    // all.
    EXPECT_EQ(log, (std::vector<std::string>{"s.create", "s.enable", "s.start", "s.physics", "s.update"}));
    // Cleared before waking, or the next update would put the component to sleep again and
    // "s.late" would not come.
    s.sleepInUpdate = false;
    s.Wake();
    log.clear();
    engine.Frame(STEP);
    EXPECT_EQ(log, (std::vector<std::string>{"s.physics", "s.update", "s.late"}));
}
