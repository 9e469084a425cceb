#include "engine/core/Routine.h"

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
    detail::RoutineTask& ref = *task;
    const RoutineId id = ref.id;
    _tasks.push_back(std::move(task));
    ++_liveByOwner[owner];
    Resume(ref);
    const bool ended = ref.stopped;
    Compact();
    return ended ? 0 : id;
}

void RoutineScheduler::SetWait(detail::RoutineTask& task, std::coroutine_handle<> at, WaitKind kind,
                               double seconds, std::function<bool()> predicate) {
    task.resumePoint = at;
    task.kind = kind;
    task.predicate = std::move(predicate);
    task.notBeforeFrame = kind == WaitKind::EndOfFrame ? _time.FrameCount() : _time.FrameCount() + 1;
    if (kind == WaitKind::ScaledSeconds) task.until = _time.TimeSinceStartPrecise() + seconds;
    if (kind == WaitKind::RealSeconds) task.until = _time.UnscaledTimeSinceStartPrecise() + seconds;
}

void RoutineScheduler::Resume(detail::RoutineTask& task) {
    task.running = true;
    task.kind = WaitKind::None;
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
    if (task.top) {
        task.top.destroy();
        const auto live = _liveByOwner.find(task.owner);
        if (live != _liveByOwner.end() && --live->second <= 0) _liveByOwner.erase(live);
    }
    task.top = {};
    task.stopped = true;
    task.predicate = nullptr;
    _needsCompact = true;
}

void RoutineScheduler::Stop(RoutineId id) {
    for (auto& task : _tasks) {
        if (task->id != id || task->stopped) continue;
        task->stopped = true;
        // A routine that stops itself is destroyed once it has suspended.
        if (!task->running) Finish(*task);
    }
    Compact();
}

void RoutineScheduler::StopAll(const Component* owner) {
    if (!_liveByOwner.contains(owner)) return;
    for (size_t i = 0; i < _tasks.size(); ++i) {
        auto& task = *_tasks[i];
        if (task.owner != owner || task.stopped) continue;
        task.stopped = true;
        if (!task.running) Finish(task);
    }
    Compact();
}

bool RoutineScheduler::IsRunning(RoutineId id) const {
    return std::any_of(_tasks.begin(), _tasks.end(),
                       [id](const auto& t) { return t->id == id && !t->stopped; });
}

size_t RoutineScheduler::Count() const {
    return static_cast<size_t>(
        std::count_if(_tasks.begin(), _tasks.end(), [](const auto& t) { return !t->stopped; }));
}

bool RoutineScheduler::Ready(const detail::RoutineTask& task, bool endOfFrame) const {
    if (task.stopped || task.running || _time.FrameCount() < task.notBeforeFrame) return false;
    switch (task.kind) {
    case WaitKind::EndOfFrame:
        return endOfFrame;
    // A little slack so that waits written as float literals end on the frame one expects.
    case WaitKind::ScaledSeconds:
        return !endOfFrame && _time.TimeSinceStartPrecise() + 1e-5 >= task.until;
    case WaitKind::RealSeconds:
        return !endOfFrame && _time.UnscaledTimeSinceStartPrecise() + 1e-5 >= task.until;
    case WaitKind::NextFrame:
        return !endOfFrame;
    case WaitKind::Until:
        return !endOfFrame && task.predicate && task.predicate();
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
    ++_iterating;
    // Routines started while resuming wait for the next pass.
    const size_t count = _tasks.size();
    for (size_t i = 0; i < count; ++i) {
        auto& task = *_tasks[i];
        if (Ready(task, endOfFrame)) Resume(task);
    }
    --_iterating;
    Compact();
}

void RoutineScheduler::Compact() {
    if (_iterating > 0 || !_needsCompact) return;
    std::erase_if(_tasks, [](const auto& t) { return t->stopped && !t->running; });
    _needsCompact = false;
}

} // namespace engine
