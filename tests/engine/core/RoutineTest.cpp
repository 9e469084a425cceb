#include "engine/core/Engine.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace {

struct RoutineHost : Component {};

// Resumes once a frame, `resumes` times, noting its key each time.
Routine Counted(std::vector<int>* log, int key, int resumes) {
    for (int i = 0; i < resumes; ++i) {
        co_await NextFrame();
        log->push_back(key);
    }
}

Routine RunOnce(std::function<void()>* action) {
    co_await NextFrame();
    (*action)();
}

} // namespace

// Hundreds of routines ending, stopped by id, stopped with their owner, started in the middle
// of a pass: every frame resumes exactly the live ones, in the order they were started, and
// the scheduler's answers by id stay right while it sweeps out the ended ones.
TEST(Routines, ResumeInStartOrderWhileManyEndAndStop) {
    Engine engine;
    RoutineScheduler& routines = engine.Routines();
    RoutineHost* hosts[2] = {&engine.GetScene().CreateObject("a").AddComponent<RoutineHost>(),
                             &engine.GetScene().CreateObject("b").AddComponent<RoutineHost>()};
    struct Expected {
        int key;
        int owner;
        int remaining;
        RoutineId id = 0;
    };
    std::vector<Expected> model; // in start order
    std::vector<int> log;
    auto start = [&](int key, int owner, int resumes) {
        model.push_back({key, owner, resumes});
        model.back().id = hosts[owner]->StartRoutine(Counted(&log, key, resumes));
    };
    auto stop = [&](int key) {
        for (Expected& e : model)
            if (e.key == key && e.remaining > 0) {
                routines.Stop(e.id);
                e.remaining = 0;
            }
    };
    // A routine started first meddles in the first frame's pass: it stops one started after
    // it (which must not resume in that pass) and starts one (which waits for the next pass).
    std::function<void()> meddle = [&] {
        stop(250);
        start(999, 0, 2);
    };
    hosts[0]->StartRoutine(RunOnce(&meddle));
    for (int key = 0; key < 300; ++key)
        start(key, key % 2, 1 + key % 7);

    for (int frame = 1; frame <= 9; ++frame) {
        if (frame == 3)
            for (int key = 0; key < 300; key += 11)
                stop(key);
        if (frame == 4) {
            hosts[1]->StopAllRoutines();
            for (Expected& e : model)
                if (e.owner == 1) e.remaining = 0;
        }
        if (frame == 5)
            for (int key = 300; key < 340; ++key)
                start(key, key % 2, 3);
        log.clear();
        const size_t before = model.size();
        std::vector<int> expected;
        for (size_t i = 0; i < before; ++i) {
            Expected& e = model[i];
            if (e.remaining <= 0 || (frame == 1 && e.key == 250)) continue; // the meddler stops 250 first
            expected.push_back(e.key);
            --e.remaining;
        }
        engine.Frame(0.01f);
        ASSERT_EQ(log, expected) << "frame " << frame;
        size_t live = 0;
        for (const Expected& e : model) {
            EXPECT_EQ(routines.IsRunning(e.id), e.remaining > 0) << "key " << e.key << " frame " << frame;
            live += e.remaining > 0 ? 1 : 0;
        }
        EXPECT_EQ(routines.Count(), live) << "frame " << frame;
    }
}

// A wait of no time lets a frame go by: one begun in the end-of-frame pass is resumed by the
// next frame's pass, neither by the pass it began in nor by another end of a frame; a wait
// of some time by the first frame's pass whose time has reached it.
TEST(Routines, TimedWaitsResumeInTheFramePassOnceTheirTimeHasCome) {
    Engine engine;
    auto& host = engine.GetScene().CreateObject("h").AddComponent<RoutineHost>();
    std::vector<std::string> log;
    host.StartRoutine([](std::vector<std::string>* log) -> Routine {
        co_await EndOfFrame();
        log->push_back("end");
        co_await WaitSeconds(0.0f);
        log->push_back("zero");
        co_await WaitSeconds(0.05f);
        log->push_back("later");
    }(&log));
    const std::vector<std::vector<std::string>> after = {
        {"end"}, {"end", "zero"}, {"end", "zero"}, {"end", "zero"}, {"end", "zero", "later"}};
    for (size_t frame = 0; frame < after.size(); ++frame) {
        engine.Frame(1.0f / 60.0f);
        EXPECT_EQ(log, after[frame]) << "after frame " << frame + 1;
    }
}
