#include "engine/core/Routine.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <string>

namespace engine {

void detail::SetWait(Routine::Handle h, WaitKind kind, double seconds, std::function<bool()> predicate) {
    RoutineTask* task = h.promise().task;
    // A routine awaited before it was started has no scheduler; that is a programming error.
    if (!task || !task->scheduler) std::terminate();
    task->scheduler->SetWait(*task, h, kind, seconds, std::move(predicate));
}

RoutineScheduler::~RoutineScheduler() {
    for (auto& task : _tasks)
        if (task->top) task->top.destroy();
}

RoutineId RoutineScheduler::Start(Component* owner, Routine routine) {
    if (!routine.Valid()) return 0;
    auto task = std::make_unique<detail::RoutineTask>();
    task->id = ++_lastId;
    task->owner = owner;
    task->scheduler = this;
    task->top = routine.Release();
    task->top.promise().task = task.get();
    task->resumePoint = task->top;
    task->slot = _tasks.size();
    detail::RoutineTask& ref = *task;
    const RoutineId id = ref.id;
    _tasks.push_back(std::move(task));
    _waits.push_back(Wait{});
    _ids.push_back(id);
    _owners.push_back(owner);
    if (owner) owner->_hadRoutines = true;
    ++_liveByOwner[owner];
    Resume(ref);
    const bool ended = ref.stopped;
    Compact();
    return ended ? 0 : id;
}

void RoutineScheduler::SetWait(detail::RoutineTask& task, std::coroutine_handle<> at, WaitKind kind,
                               double seconds, std::function<bool()> predicate) {
    task.resumePoint = at;
    task.predicate = std::move(predicate);
    Wait& wait = _waits[task.slot];
    SetKind(wait, kind);
    wait.notBeforeFrame = kind == WaitKind::EndOfFrame ? _time.FrameCount() : _time.FrameCount() + 1;
    if (kind == WaitKind::ScaledSeconds) wait.until = _time.TimeSinceStartPrecise() + seconds;
    if (kind == WaitKind::RealSeconds) wait.until = _time.UnscaledTimeSinceStartPrecise() + seconds;
}

void RoutineScheduler::Resume(detail::RoutineTask& task) {
    task.running = true;
    SetKind(_waits[task.slot], WaitKind::None);
    try {
        task.resumePoint.resume();
    } catch (const std::exception& e) {
        _log.Error(std::string("routine stopped by an exception: ") + e.what());
        task.stopped = true;
    } catch (...) {
        _log.Error("routine stopped by an unknown exception");
        task.stopped = true;
    }
    task.running = false;
    if (task.stopped || task.top.done()) Finish(task);
}

void RoutineScheduler::Finish(detail::RoutineTask& task) {
    // Marked first: destroying the frame runs the routine's destructors, which may stop or
    // start other routines.
    Wait& wait = _waits[task.slot];
    SetKind(wait, WaitKind::None);
    wait.finished = true;
    task.stopped = true;
    if (task.top) {
        task.top.destroy();
        const auto live = _liveByOwner.find(task.owner);
        if (live != _liveByOwner.end() && --live->second <= 0) _liveByOwner.erase(live);
    }
    task.top = {};
    task.predicate = nullptr;
    ++_finished;
}

void RoutineScheduler::SetKind(Wait& wait, WaitKind kind) {
    _endOfFrameWaits -= wait.kind == WaitKind::EndOfFrame ? 1 : 0;
    _endOfFrameWaits += kind == WaitKind::EndOfFrame ? 1 : 0;
    wait.kind = kind;
}

void RoutineScheduler::StopTask(detail::RoutineTask& task) {
    if (task.stopped) return;
    task.stopped = true;
    // A routine that stops itself is destroyed once it has suspended.
    if (!task.running) Finish(task);
}

size_t RoutineScheduler::SlotOf(RoutineId id) const {
    const auto it = std::lower_bound(_ids.begin(), _ids.end(), id);
    return it != _ids.end() && *it == id ? static_cast<size_t>(it - _ids.begin()) : _ids.size();
}

void RoutineScheduler::Stop(RoutineId id) {
    const size_t slot = SlotOf(id);
    if (slot < _tasks.size()) StopTask(*_tasks[slot]);
    Compact();
}

void RoutineScheduler::StopAll(const Component* owner) {
    // Most components never start a routine (every projectile, every particle burst): their
    // own flag answers without a lookup.
    if ((owner && !owner->_hadRoutines) || !_liveByOwner.contains(owner)) return;
    // Index loop: a routine's destructors may start others.
    for (size_t i = 0; i < _waits.size(); ++i)
        if (_owners[i] == owner && !_waits[i].finished) StopTask(*_tasks[i]);
    Compact();
}

bool RoutineScheduler::IsRunning(RoutineId id) const {
    const size_t slot = SlotOf(id);
    return slot < _tasks.size() && !_tasks[slot]->stopped;
}

size_t RoutineScheduler::Count() const {
    return static_cast<size_t>(
        std::count_if(_tasks.begin(), _tasks.end(), [](const auto& t) { return !t->stopped; }));
}

bool RoutineScheduler::Ready(size_t slot, bool endOfFrame) const {
    // A routine that runs or has ended waits for nothing (its kind is None).
    const Wait& wait = _waits[slot];
    if (wait.kind == WaitKind::None || _time.FrameCount() < wait.notBeforeFrame) return false;
    switch (wait.kind) {
    case WaitKind::EndOfFrame:
        return endOfFrame;
    // A little slack so that waits written as float literals end on the frame one expects.
    case WaitKind::ScaledSeconds:
        return !endOfFrame && _time.TimeSinceStartPrecise() + 1e-5 >= wait.until;
    case WaitKind::RealSeconds:
        return !endOfFrame && _time.UnscaledTimeSinceStartPrecise() + 1e-5 >= wait.until;
    case WaitKind::NextFrame:
        return !endOfFrame;
    case WaitKind::Until: {
        const detail::RoutineTask& task = *_tasks[slot];
        return !endOfFrame && !task.stopped && !task.running && task.predicate && task.predicate();
    }
    case WaitKind::None:
        return false;
    }
    return false;
}

void RoutineScheduler::ResumeFrame() {
    ResumePass(false);
}

void RoutineScheduler::ResumeEndOfFrame() {
    ResumePass(true);
}

void RoutineScheduler::ResumePass(bool endOfFrame) {
    if (endOfFrame && _endOfFrameWaits == 0) return; // nothing but a walk past every routine
    ++_iterating;
    // Routines started while resuming wait for the next pass.
    const size_t count = _tasks.size();
    for (size_t i = 0; i < count; ++i) {
        // Most routines wait for a time (a detection interval, a cooldown): that test is
        // answered here, the rest as Ready answers it.
        const Wait& wait = _waits[i];
        if (wait.kind == WaitKind::ScaledSeconds) {
            if (endOfFrame || _time.FrameCount() < wait.notBeforeFrame ||
                !(_time.TimeSinceStartPrecise() + 1e-5 >= wait.until))
                continue;
        } else if (!Ready(i, endOfFrame)) {
            continue;
        }
        Resume(*_tasks[i]);
    }
    --_iterating;
    Compact();
}

void RoutineScheduler::Compact() {
    // Every pass and stop skips what has ended, so the holes may wait: compacting only once
    // they are a good share keeps a frame in which a few routines end from moving them all.
    if (_iterating > 0 || _finished < std::max<size_t>(MIN_COMPACT_HOLES, _tasks.size() / 8)) return;
    size_t kept = 0;
    for (size_t i = 0; i < _tasks.size(); ++i) {
        if (_waits[i].finished) continue;
        if (kept != i) {
            _tasks[kept] = std::move(_tasks[i]);
            _waits[kept] = _waits[i];
            _ids[kept] = _ids[i];
            _owners[kept] = _owners[i];
            _tasks[kept]->slot = kept;
        }
        ++kept;
    }
    _tasks.resize(kept);
    _waits.resize(kept);
    _ids.resize(kept);
    _owners.resize(kept);
    _finished = 0;
}

} // namespace engine
