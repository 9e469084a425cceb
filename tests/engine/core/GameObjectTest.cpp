/*
 * Drives an engine through scripted scenes and checks two things: that component hooks stay paired
 * with object activity even when a hook itself toggles objects, and that component lookup by type
 * gives correct answers. Each activation case builds a scene of Probe components that log
 * violations into one vector owned by the fixture. The test body then runs a frame, compares every
 * probe's counters with its present state, reactivates everything, checks again and finally
 * destroys it all. The lookup tests build their own engines and ask the same questions twice.
 */
#include "engine/core/Engine.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

using namespace engine;

namespace {

constexpr float STEP = 0.02f;

/// Checks on every hook that it fires only while its object is active, and can run a
/// one-shot action from OnCreate, OnEnable or OnDisable.
struct Probe : Component {
    explicit Probe(std::vector<std::string>* violations) : violations(violations) {}
    // Not owned. Every probe of a test writes to the same vector, which belongs to the fixture.
    std::vector<std::string>* violations;
    int created = 0, enabled = 0, disabled = 0, destroyed = 0;
    // Starts at -1 so that a probe that was never updated does not match a frame number.
    int64_t lastUpdateFrame = -1;
    std::function<void(Probe&)> onCreate, onEnable, onDisable;

    void Violation(const char* what) { violations->push_back(Object().Name() + ": " + what); }
    void OnCreate() override {
        ++created;
        if (!Object().ActiveInHierarchy()) Violation("created while inactive");
        // The exchange empties the member before the action runs. An action that toggles its own
        // object can bring the same hook round again, and that nested call then finds nothing to
        // run instead of recursing. The local copy keeps the callable alive while it executes.
        if (auto f = std::exchange(onCreate, nullptr)) f(*this);
    }
    void OnEnable() override {
        ++enabled;
        if (!IsActiveAndEnabled()) Violation("enabled while inactive");
        if (auto f = std::exchange(onEnable, nullptr)) f(*this);
    }
    void OnUpdate() override {
        lastUpdateFrame = GetEngine().GetTime().FrameCount();
        if (!IsActiveAndEnabled()) Violation("updated while inactive");
    }
    void OnDisable() override {
        ++disabled;
        if (auto f = std::exchange(onDisable, nullptr)) f(*this);
    }
    void OnDestroy() override { ++destroyed; }
};

struct ActivationCase {
    // Becomes part of the test's name through the generator at the end of the table, so it must be
    // unique and hold only letters, digits or underscores.
    const char* name;
    std::function<void(Engine&, std::vector<std::string>*)> act; // builds a scene and toggles it
};

class Activation : public ::testing::TestWithParam<ActivationCase> {
  protected:
    Engine engine;
    std::vector<std::string> violations;

    // The argument has to bring back inactive objects too: the checks cover probes that are not
    // live, and the test body reactivates them.
    std::vector<Probe*> Probes() { return engine.GetScene().FindObjectsOfType<Probe>(true); }

    // After a frame, a component has seen exactly one more enable than disable and was
    // updated exactly when it is active and enabled.
    void ExpectConsistent(const char* phase) {
        engine.Frame(STEP);
        for (Probe* p : Probes()) {
            SCOPED_TRACE(std::string(phase) + ", " + p->Object().Name());
            // The expectations follow the state read here, so a case need not say whether its
            // object should end up active; only the hooks and that state must agree.
            const bool live = p->IsActiveAndEnabled();
            EXPECT_EQ(p->enabled - p->disabled, live ? 1 : 0);
            // A number left from an earlier frame counts as not updated, so this catches both a
            // missed update and one that a hidden probe should not have had.
            EXPECT_EQ(p->lastUpdateFrame == engine.GetTime().FrameCount(), live);
            // Zero is allowed, because a probe whose object was hidden early may not have been
            // created yet.
            EXPECT_LE(p->created, 1);
        }
        // The vector is not cleared between phases, so a violation from the toggle shows up again
        // in the second check.
        EXPECT_EQ(violations, std::vector<std::string>{}) << phase;
    }
};

} // namespace

TEST_P(Activation, HooksFollowTheHierarchyWhateverTheHooksToggle) {
    engine.Frame(STEP);
    GetParam().act(engine, &violations);
    ExpectConsistent("after the toggle");
    for (Probe* p : Probes())
        p->Object().SetActive(true);
    ExpectConsistent("after everything is active again");
    // Two probes can share an object, so Destroy may be called twice on it. The loop relies on
    // objects staying in memory until the next frame, since it reads Object() again after the
    // first call.
    for (Probe* p : Probes())
        p->Object().Destroy();
    engine.Frame(STEP);
    // Nothing should be left to iterate over; each probe still found is reported by name.
    for (Probe* p : Probes())
        ADD_FAILURE() << p->Object().Name() << " outlived its destroy";
}

INSTANTIATE_TEST_SUITE_P(
    Toggles, Activation,
    ::testing::Values(ActivationCase{"ParentHidesAChildInOnDisable",
                                     [](Engine& e, std::vector<std::string>* v) {
                                         GameObject& parent = e.GetScene().CreateObject("parent");
                                         GameObject& child =
                                             e.GetScene().CreateObject("child", &parent.GetTransform());
                                         child.AddComponent<Probe>(v);
                                         // The child is hidden by its parent and by this action
                                         // during one deactivation, yet must be disabled once: 1
                                         // enable - 1 disable = 0.
                                         parent.AddComponent<Probe>(v).onDisable = [&child](Probe&) {
                                             child.SetActive(false);
                                         };
                                         e.Frame(STEP);
                                         parent.SetActive(false);
                                     }},
                      ActivationCase{
                          "ComponentReactivatesItsObjectInOnDisable",
                          [](Engine& e, std::vector<std::string>* v) {
                              GameObject& o = e.GetScene().CreateObject("stubborn");
                              o.AddComponent<Probe>(v).onDisable = [](Probe& p) {
                                  p.Object().SetActive(true);
                              };
                              // A second probe on the object and one on a child show whether the
                              // neighbours of the meddling component also keep their hooks paired.
                              o.AddComponent<Probe>(v);
                              e.GetScene().CreateObject("child", &o.GetTransform()).AddComponent<Probe>(v);
                              e.Frame(STEP);
                              o.SetActive(false);
                          }},
                      ActivationCase{
                          "ComponentHidesItsObjectInOnEnable",
                          [](Engine& e, std::vector<std::string>* v) {
                              GameObject& o = e.GetScene().CreateObject("shy");
                              // The object is hidden first because the action below is assigned
                              // only after AddComponent returns; OnEnable must wait for the final
                              // SetActive(true) to find it.
                              o.SetActive(false);
                              o.AddComponent<Probe>(v).onEnable = [](Probe& p) {
                                  p.Object().SetActive(false);
                              };
                              o.AddComponent<Probe>(v);
                              e.GetScene().CreateObject("child", &o.GetTransform()).AddComponent<Probe>(v);
                              o.SetActive(true);
                          }},
                      ActivationCase{"ComponentHidesItsObjectInOnCreateDuringABuild",
                                     [](Engine& e, std::vector<std::string>* v) {
                                         // The scope lasts until the lambda returns. The onCreate
                                         // action is set after AddComponent, so the case counts on
                                         // OnCreate being held back until later.
                                         Scene::BuildScope scope(e.GetScene());
                                         GameObject& o = e.GetScene().CreateObject("hidden at birth");
                                         o.AddComponent<Probe>(v).onCreate = [](Probe& p) {
                                             p.Object().SetActive(false);
                                         };
                                         o.AddComponent<Probe>(v);
                                     }},
                      ActivationCase{"BuildHidesARootThatHoldsALiveObject",
                                     [](Engine& e, std::vector<std::string>* v) {
                                         GameObject& live = e.GetScene().CreateObject("live");
                                         live.AddComponent<Probe>(v);
                                         e.Frame(STEP);
                                         Scene::BuildScope scope(e.GetScene());
                                         GameObject& root = e.GetScene().CreateObject("panel");
                                         root.AddComponent<Probe>(v);
                                         // The live probe was already enabled, so hiding its new
                                         // root must disable it (1 - 1 = 0), while the root's own
                                         // probe may end at 0 - 0.
                                         live.GetTransform().SetParent(&root.GetTransform());
                                         root.SetActive(false);
                                     }}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {

struct Shape : Component {};
struct Round : Shape {};
struct Named {
    virtual ~Named() = default;
    // Reading 7 through the returned pointer shows that it really points at the Named part.
    int tag = 7;
};
// A second base ahead of Component: the cast must move the pointer, not only say yes.
struct Labelled : Named, Round {};

} // namespace

TEST(GameObjectLookup, FindsComponentsByTheirTypeOrAnyBaseWhateverWasAskedBefore) {
    Engine engine;
    GameObject& plain = engine.GetScene().CreateObject("plain");
    GameObject& round = engine.GetScene().CreateObject("round");
    GameObject& labelled = engine.GetScene().CreateObject("labelled");
    Shape& shape = plain.AddComponent<Shape>();
    Round& ball = round.AddComponent<Round>();
    Labelled& label = labelled.AddComponent<Labelled>();
    // Asked twice each, in both orders, so that a remembered answer is used as well as a fresh one.
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(plain.GetComponent<Round>(), nullptr);
        EXPECT_EQ(plain.GetComponent<Shape>(), &shape);
        EXPECT_EQ(round.GetComponent<Shape>(), &ball);
        EXPECT_EQ(round.GetComponent<Round>(), &ball);
        EXPECT_EQ(round.GetComponent<Labelled>(), nullptr);
        EXPECT_EQ(labelled.GetComponent<Round>(), &label);
        // Stops the test on a mismatch, because the next line dereferences the result.
        ASSERT_EQ(labelled.GetComponent<Named>(), static_cast<Named*>(&label));
        EXPECT_EQ(labelled.GetComponent<Named>()->tag, 7);
        // All three objects hold a Shape; the Round count below drops to two because plain has
        // only the base type.
        EXPECT_EQ(engine.GetScene().FindObjectsOfType<Shape>(true).size(), 3u);
        EXPECT_EQ(engine.GetScene().FindObjectsOfType<Round>(true).size(), 2u);
        EXPECT_EQ(engine.GetScene().FindObjectOfType<Labelled>(), &label);
    }
}

namespace {
template <int I> struct Kind : Shape {};
// The comma fold runs left to right, making one object per index, "kind0" first, each with its own
// component type.
template <int... I> void AddKinds(Scene& scene, std::integer_sequence<int, I...>) {
    (scene.CreateObject("kind" + std::to_string(I)).AddComponent<Kind<I>>(), ...);
}
} // namespace

// More component types than any fixed table of answers would hold: every type asked about
// keeps its own answer while the table grows.
TEST(GameObjectLookup, ManyTypesKeepTheirAnswers) {
    Engine engine;
    Scene& scene = engine.GetScene();
    AddKinds(scene, std::make_integer_sequence<int, 150>{});
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(scene.FindObjectsOfType<Shape>().size(), 150u);
        // Every Kind derives straight from Shape, so none may be reported as a Round.
        EXPECT_EQ(scene.FindObjectsOfType<Round>().size(), 0u);
        ASSERT_EQ(scene.FindObjectsOfType<Kind<37>>().size(), 1u);
        EXPECT_EQ(scene.FindObjectOfType<Kind<37>>()->Object().Name(), "kind37");
        EXPECT_EQ(scene.FindObjectOfType<Kind<149>>()->Object().Name(), "kind149");
    }
}
