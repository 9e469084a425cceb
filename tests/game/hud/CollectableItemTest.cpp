/*
 * Flies collectable items to a collector in a real engine and times their arrival. Flight owns the
 * engine, the item and a count of arrivals that the item's event raises, and its run loop turns
 * frames into seconds. The table covers near, far, hopping and chasing flights. Separate tests
 * cover a collector that disappears and the rotating variant's size and spin.
 */
#include "game/hud/CollectableItem.h"

#include "engine/core/Engine.h"
#include "game/hud/RotatingCollectableItem.h"
#include "tests/CaseName.h"

#include <gtest/gtest.h>

using namespace game;

namespace {

constexpr float STEP = 0.02f;

struct Flight {
    engine::Engine engine;
    engine::GameObject& collector = engine.GetScene().CreateObject("collector");
    CollectableItem* item = nullptr;
    int collected = 0;

    // The listener captures this, so a Flight must stay at the address where it was built.
    Flight(glm::vec3 start, bool jump) {
        engine::GameObject& object = engine.GetScene().CreateObject("gem");
        object.GetTransform().SetPosition(start);
        item = &object.AddComponent<CollectableItem>();
        item->Launch(&collector.GetTransform(), jump);
        item->onCollected.AddListener([this] { ++collected; });
    }
    /// Seconds until the item was collected, or -1 within the limit.
    float RunUntilCollected(float limit, glm::vec3 collectorVelocity = glm::vec3(0.0f)) {
        // Time starts at one STEP, so an item collected in the first frame reports 0.02 s and not
        // zero.
        for (float t = STEP; t <= limit; t += STEP) {
            if (collectorVelocity != glm::vec3(0.0f))
                collector.GetTransform().Translate(collectorVelocity * STEP);
            engine.Frame(STEP);
            if (collected) return t;
        }
        return -1.0f;
    }
};

struct TimingCase {
    bool jump;
    glm::vec3 start;
    glm::vec3 collectorVelocity;
    float minSeconds;
    float maxSeconds;
};

class CollectableTiming : public testing::TestWithParam<TimingCase> {};

TEST_P(CollectableTiming, ArrivesWhenItsSpeedAndHopSay) {
    Flight flight(GetParam().start, GetParam().jump);
    const float seconds = flight.RunUntilCollected(5.0f, GetParam().collectorVelocity);
    EXPECT_GE(seconds, GetParam().minSeconds);
    EXPECT_LE(seconds, GetParam().maxSeconds);
    EXPECT_EQ(flight.collected, 1);
    EXPECT_EQ(flight.engine.GetScene().Find("gem"), nullptr); // destroyed with the arrival
}

// One frame at 15 units per second covers 0.3 units, less than the 0.34 of the near cases, so an
// item is collected a little before it reaches the collector's centre. That is why the windows
// open slightly below the exact times, such as 1.95 for 30 / 15 = 2 s.
INSTANTIATE_TEST_SUITE_P(
    Table, CollectableTiming,
    testing::Values(TimingCase{false, {0.34f, 0, 0}, {}, STEP, STEP}, // close: at once...
                    TimingCase{true, {0.34f, 0, 0}, {}, STEP, STEP},  // ...even during the hop
                    TimingCase{false, {0, 0, 30}, {}, 1.95f, 2.01f},  // 30 units at 15 per second
                    TimingCase{true, {0, 0, 30}, {}, 2.65f, 2.71f},   // plus the 0.7 s hop
                    // a collector moving away at 5 units per second is caught up at 10 per second
                    TimingCase{false, {0, 0, -30}, {0, 0, 5}, 2.95f, 3.05f}),
    [](const auto& info) {
        const TimingCase& c = info.param;
        return std::string(c.jump ? "Hopping" : "Straight") + "From" + casename::Number(c.start.x) + "_" +
               casename::Number(c.start.z) + (c.collectorVelocity.z != 0.0f ? "ToAMovingCollector" : "");
    });

} // namespace

TEST(CollectableItem, StaysInertWhenItsCollectorIsGone) {
    Flight flight({0, 0, 10}, false);
    flight.engine.Frame(STEP);
    flight.collector.Destroy();
    flight.engine.Frame(STEP); // gone at the end of this frame
    const glm::vec3 before = flight.item->GetTransform().Position();
    // With its collector in place the item would cover the 10 units in about 0.67 s, so a full
    // second without arrival shows that it has stopped.
    EXPECT_EQ(flight.RunUntilCollected(1.0f), -1.0f);
    EXPECT_EQ(flight.item->GetTransform().Position(), before);
}

TEST(RotatingCollectableItem, TakesARandomSizeAndSpinsAboutZ) {
    engine::Engine engine;
    engine::GameObject& object = engine.GetScene().CreateObject("card");
    object.AddComponent<RotatingCollectableItem>();
    for (int i = 0; i < 25; ++i)
        engine.Frame(STEP); // 0.5 s: a quarter turn
    const glm::vec3 scale = object.GetTransform().LocalScale();
    EXPECT_GE(scale.x, 0.3f);
    EXPECT_LE(scale.x, 0.6f);
    EXPECT_EQ(scale.y, scale.x);
    EXPECT_EQ(scale.z, 0.0f);
    // Half a turn per second for 0.5 s is 90 degrees, which carries the object's right from +x to
    // +y.
    EXPECT_NEAR(object.GetTransform().Right().y, 1.0f, 1e-3f);
}
