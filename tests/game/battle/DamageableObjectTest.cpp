/*
 * Checks which steps an object runs, and in what order, when it is hit, killed or revived, and
 * what its health bar shows along the way. The overridden steps and the two event listeners write
 * into one shared journal, so comparing a single list of strings proves the order across both.
 * Revive leads to Init, which fills the hit points, hides the bar and allows it to be shown by
 * later hits. Tests that look at a hit alone therefore revive first and clear the journal before
 * striking.
 */
#include "game/battle/DamageableObject.h"

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/hud/ProgressBar.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace game;

namespace {

using Journal = std::vector<std::string>;

// Overrides every step the way blocks, wagons and enemies do and writes down what ran.
struct Target : DamageableObject {
    // Used without a null check by the steps below, so it has to be set before the first hit.
    Journal* journal = nullptr;
    void Revive() { Init(); }
    // The base call runs the whole hit first, so "after hit" closes the entries of a hit even when
    // the object is already dead and nothing else is written.
    void TakeDamage(float damage) override {
        DamageableObject::TakeDamage(damage);
        journal->push_back("after hit");
    }
    // Die is called here and not by the base step: the expected journals hold "die" once per
    // death, after the death event.
    void ApplyLethalDamage() override {
        DamageableObject::ApplyLethalDamage();
        Die();
    }
    void ApplyNonLethalDamage() override { journal->push_back("non-lethal"); }
    void Die() override { journal->push_back(fmt::format("die, dead {}", IsDead())); }
};

// The hit-point event notes what the bar shows at that moment: its label is already set,
// whether it is shown is decided after the event.
class DamageableObjectTest : public testing::Test {
  protected:
    void SetUp() override {
        engine::Scene& scene = engine.GetScene();
        engine::GameObject& object = scene.CreateObject("target");
        object.GetTransform().SetPosition(glm::vec3(1.0f, 2.0f, 3.0f));
        // The offset lifts the collider's centre by 0.5, from y = 2 to y = 2.5, which is the
        // origin point expected after the revival.
        collider = &object.AddComponent<engine::BoxCollider>(glm::vec3(1.0f), glm::vec3(0.0f, 0.5f, 0.0f));
        target = &object.AddComponent<Target>();
        target->journal = &journal;
        target->startHp = 10.0f;

        // The bar sits on a child object of its own, so hiding it leaves the target's object and
        // collider alone.
        engine::GameObject& barObject = scene.CreateObject("bar", &object.GetTransform());
        bar = &barObject.AddComponent<ProgressBar>();
        bar->progressImage = &barObject.AddComponent<engine::Image>();
        bar->progressText = label = &barObject.AddComponent<engine::Text>();
        target->healthBar = bar;

        // The label is read through the fixture and not through target->healthBar, so the listener
        // still works once a test has detached the bar.
        target->onHpChanged.AddListener([this](float hp, float max) {
            journal.push_back(
                fmt::format("hp {}/{} (bar {}, shown {})", hp, max, label->GetText(), BarShown()));
        });
        target->onDeathEvent.AddListener([this](DamageableObject& d) {
            journal.push_back(fmt::format("death event, dead {} hp {}", d.IsDead(), d.Hp()));
        });
    }
    bool BarShown() const { return bar->Object().ActiveSelf(); }

    engine::Engine engine;
    Journal journal;
    Target* target = nullptr;
    ProgressBar* bar = nullptr;
    engine::Text* label = nullptr;
    engine::BoxCollider* collider = nullptr;
};

struct HitCase {
    const char* name;
    float damage;
    Journal expected;
    // State after the whole hit, unlike the "shown" in the journal, which is taken during the
    // event.
    bool barShown;
};

class DamageableObjectHit : public DamageableObjectTest, public testing::WithParamInterface<HitCase> {};

} // namespace

TEST_F(DamageableObjectTest, InitFillsAndHidesTheBarAndStartsAlive) {
    EXPECT_EQ(target->Hp(), 1.0f); // a new component holds 1 until Init
    target->Revive();
    EXPECT_EQ(journal, (Journal{"hp 10/10 (bar 10/10, shown true)"}));
    // Hidden although the event just saw it shown: Init raises the event first and hides the bar
    // afterwards.
    EXPECT_FALSE(BarShown());
    EXPECT_EQ(target->Hp(), 10.0f);
    EXPECT_FALSE(target->IsDead());
    EXPECT_TRUE(target->EnableHealthBar());
}

TEST_P(DamageableObjectHit, StepsRunInOrder) {
    target->Revive();
    journal.clear();
    target->TakeDamage(GetParam().damage);
    EXPECT_EQ(journal, GetParam().expected);
    EXPECT_EQ(BarShown(), GetParam().barShown);
}

// A hit of 25 on 10 hit points stops at 0 and not at -15, while -5 gives 15 with no cap at the
// maximum of 10. The bar ends up shown when the hit points are below the maximum, so the zero and
// the healing hit leave it hidden.
INSTANTIATE_TEST_SUITE_P(
    DamageableObject, DamageableObjectHit,
    testing::Values(
        HitCase{"Partial", 4.0f, {"hp 6/10 (bar 6/10, shown false)", "non-lethal", "after hit"}, true},
        HitCase{"Zero", 0.0f, {"hp 10/10 (bar 10/10, shown false)", "non-lethal", "after hit"}, false},
        HitCase{"NegativeHealsAboveFull",
                -5.0f,
                {"hp 15/10 (bar 15/10, shown false)", "non-lethal", "after hit"},
                false},
        HitCase{
            "ExactlyLethal",
            10.0f,
            {"hp 0/10 (bar 0/10, shown false)", "death event, dead true hp 0", "die, dead true", "after hit"},
            true},
        HitCase{
            "Overkill",
            25.0f,
            {"hp 0/10 (bar 0/10, shown false)", "death event, dead true hp 0", "die, dead true", "after hit"},
            true}),
    [](const testing::TestParamInfo<HitCase>& info) { return std::string(info.param.name); });

TEST_F(DamageableObjectTest, DeadObjectIgnoresHitsUntilRevived) {
    target->Revive();
    target->TakeDamage(12.0f);
    journal.clear();
    target->TakeDamage(3.0f);
    // On a living object a negative hit adds hit points; here it must not bring the dead one back,
    // which takes Init.
    target->TakeDamage(-30.0f);
    EXPECT_EQ(journal, (Journal{"after hit", "after hit"})); // no change, no event, bar untouched
    EXPECT_EQ(target->Hp(), 0.0f);
    EXPECT_EQ(label->GetText(), "0/10");
    EXPECT_TRUE(BarShown()); // the lethal step leaves the bar as the last hit set it
    EXPECT_FALSE(collider->Enabled()) << "a dead object is invisible to physics";

    target->Revive();
    EXPECT_FALSE(target->IsDead());
    EXPECT_EQ(target->Hp(), 10.0f);
    EXPECT_FALSE(BarShown());
    EXPECT_TRUE(collider->Enabled());
    EXPECT_EQ(target->OriginPoint(), glm::vec3(1.0f, 2.5f, 3.0f)); // the centre of its collider
    journal.clear();
    target->TakeDamage(10.0f);
    // The journal was cleared after the revival, so this one entry belongs to the second life:
    // death is raised again after Init, and once.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "death event, dead true hp 0"), 1);
}

TEST_F(DamageableObjectTest, BarStaysHiddenUntilEnabledByInit) {
    target->TakeDamage(0.5f); // never initialised: the bar is not allowed yet
    // The component starts with 1 hit point, so 0.5 remain, while the maximum already comes from
    // startHp. The bar object is still active from its creation and gets hidden after the event.
    EXPECT_EQ(journal, (Journal{"hp 0.5/10 (bar 0.5/10, shown true)", "non-lethal", "after hit"}));
    EXPECT_FALSE(BarShown());
    target->healthBar = nullptr; // an object without a bar still raises its events
    target->Revive();
    journal.clear();
    target->TakeDamage(1.0f);
    // The hit points went from 10 to 9, but the detached bar keeps the label of the earlier hit.
    EXPECT_EQ(journal, (Journal{"hp 9/10 (bar 0.5/10, shown false)", "non-lethal", "after hit"}));
}
