/*
 * Plays a fixed table of rounds on one engine and checks after each step which bodies fell. A
 * round applies its changes, records the heights, runs one frame and compares. State carries over
 * between rounds: a body disabled in one stays so until a later change enables it. The table names
 * bodies by their index in a list that only grows.
 */
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

using namespace engine;

namespace {

// What happens to one body between two steps.
enum class Change { None, MakeKinematic, MakeDynamic, Disable, Enable, Destroy, Add };

struct Round {
    const char* what;
    // Applied in order, so one body may appear twice in a round. The number is an index into the
    // bodies; Add does not read it, as a new body takes the next index, 8 after the first eight.
    std::vector<std::pair<size_t, Change>> changes;
};

// Rounds played in turn on eight bodies (all dynamic at first, body 7 kinematic): after each
// step, a body has fallen exactly when it is in the world and not kinematic.
const Round ROUNDS[] = {
    {"as made", {}},
    {"nothing changed", {}},
    {"two turn kinematic", {{1, Change::MakeKinematic}, {4, Change::MakeKinematic}}},
    {"one turns back", {{1, Change::MakeDynamic}}},
    {"set as it was", {{4, Change::MakeKinematic}, {2, Change::MakeDynamic}}},
    {"kinematic while away", {{3, Change::Disable}, {3, Change::MakeKinematic}}},
    {"back kinematic", {{3, Change::Enable}}},
    {"dynamic while away, then back", {{5, Change::Disable}, {7, Change::MakeDynamic}, {5, Change::Enable}}},
    {"one goes, one comes", {{0, Change::Destroy}, {8, Change::Add}}},
    {"the new one turns kinematic", {{8, Change::MakeKinematic}, {3, Change::MakeDynamic}}},
    {"there and back between steps", {{6, Change::MakeKinematic}, {6, Change::MakeDynamic}}},
};

TEST(DynamicBodies, TheStepMovesExactlyTheDynamicBodiesThroughChanges) {
    Engine engine;
    engine.GetLog().SetStderrEnabled(false);
    std::vector<RigidBody*> bodies;
    std::vector<bool> gone;
    auto add = [&] {
        const size_t i = bodies.size();
        GameObject& o = engine.GetScene().CreateObject("b" + std::to_string(i));
        // Centres 4 apart with radius 0.5 leave a gap of 3, so no neighbour can hold a body up.
        o.GetTransform().SetPosition({4.0f * static_cast<float>(i), 50.0f, 0.0f});
        o.AddComponent<SphereCollider>(0.5f);
        bodies.push_back(&o.AddComponent<RigidBody>());
        gone.push_back(false);
    };
    for (int i = 0; i < 8; ++i)
        add();
    bodies[7]->SetKinematic(true);
    for (const Round& round : ROUNDS) {
        SCOPED_TRACE(round.what);
        for (const auto& [i, change] : round.changes) {
            if (change == Change::Add) {
                add();
                continue;
            }
            // Nothing checks gone here, so a round must not name a body destroyed earlier.
            RigidBody& b = *bodies[i];
            switch (change) {
            case Change::MakeKinematic: b.SetKinematic(true); break;
            case Change::MakeDynamic: b.SetKinematic(false); break;
            case Change::Disable: b.SetEnabled(false); break;
            case Change::Enable: b.SetEnabled(true); break;
            case Change::Destroy:
                engine.Destroy(b.Object());
                // The pointer stays in the list to keep later indices right; this flag stops the
                // loops below from following it.
                gone[i] = true;
                break;
            default: break;
            }
        }
        std::vector<float> before;
        // The 0 only holds the place, so that before[i] still matches bodies[i].
        for (size_t i = 0; i < bodies.size(); ++i)
            before.push_back(gone[i] ? 0.0f : bodies[i]->GetTransform().Position().y);
        engine.Frame(Time::FIXED_DELTA);
        for (size_t i = 0; i < bodies.size(); ++i) {
            if (gone[i]) continue;
            const RigidBody& b = *bodies[i];
            const bool moves = b.Enabled() && !b.IsKinematic();
            // Checked both ways: in "two turn kinematic", bodies 1, 4 and 7 must keep their height
            // and the other five must drop.
            EXPECT_EQ(b.GetTransform().Position().y < before[i], moves) << "body " << i;
        }
    }
}

} // namespace
