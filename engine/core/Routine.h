#pragma once
// Routines: game logic that waits, written as C++20 coroutines.
//
//   Routine Blink(Light* light) {          // parameters by value: a reference would dangle
//       co_await WaitSeconds(1.2f);        // scaled game time: stops while paused
//       co_await WaitRealSeconds(0.5f);    // real time
//       co_await NextFrame();
//       co_await EndOfFrame();
//       co_await WaitUntil([=] { return light->IsOn(); });
//       co_await Fade(light);              // another routine, run to its end
//   }
//   StartRoutine(Blink(light));            // runs at once up to the first wait
//
// A routine belongs to the component that started it; it is stopped when that component's
// object is deactivated or destroyed. Every wait but EndOfFrame resumes on a later frame,
// never in the frame it was entered. This is the only engine header that includes
// <coroutine>.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <unordered_map>
#include <vector>

namespace engine {

class Component;
class Time;
class Log;

using RoutineId = uint64_t;

enum class WaitKind { None, ScaledSeconds, RealSeconds, NextFrame, EndOfFrame, Until };

class RoutineScheduler;
namespace detail {
struct RoutineTask;
}

class Routine {
  public:
    struct promise_type {
        detail::RoutineTask* task = nullptr;
        std::coroutine_handle<> continuation;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto next = h.promise().continuation;
                return next ? next : std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { throw; }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : _h(h) {}
    Routine(Routine&& other) noexcept : _h(std::exchange(other._h, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            _h = std::exchange(other._h, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(_h); }
    Handle Release() { return std::exchange(_h, {}); }

    // Awaiting a routine runs it inside the caller until it ends.
    bool await_ready() const noexcept { return !_h || _h.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept {
        _h.promise().task = parent.promise().task;
        _h.promise().continuation = parent;
        return _h;
    }
    void await_resume() const noexcept {}

  private:
    void Reset() {
        if (_h) _h.destroy();
        _h = {};
    }
    Handle _h;
};

namespace detail {
struct RoutineTask {
    RoutineId id = 0;
    Component* owner = nullptr;
    Routine::Handle top;
    std::coroutine_handle<> resumePoint;
    std::function<bool()> predicate;
    size_t slot = 0; // its place in the scheduler's lists, in the order routines started
    bool running = false;
    bool stopped = false;
    RoutineScheduler* scheduler = nullptr;
};
void SetWait(Routine::Handle h, WaitKind kind, double seconds, std::function<bool()> predicate);
} // namespace detail

struct WaitSeconds {
    explicit WaitSeconds(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { detail::SetWait(h, WaitKind::ScaledSeconds, seconds, nullptr); }
    void await_resume() const noexcept {}
};

struct WaitRealSeconds {
    explicit WaitRealSeconds(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { detail::SetWait(h, WaitKind::RealSeconds, seconds, nullptr); }
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { detail::SetWait(h, WaitKind::NextFrame, 0.0, nullptr); }
    void await_resume() const noexcept {}
};

struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { detail::SetWait(h, WaitKind::EndOfFrame, 0.0, nullptr); }
    void await_resume() const noexcept {}
};

struct WaitUntil {
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { detail::SetWait(h, WaitKind::Until, 0.0, std::move(predicate)); }
    void await_resume() const noexcept {}
};

/// Owns every running routine and resumes them at their points of the frame.
class RoutineScheduler {
  public:
    RoutineScheduler(const Time& time, Log& log) : _time(time), _log(log) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    /// Runs the routine up to its first wait; returns 0 when it ended right away.
    RoutineId Start(Component* owner, Routine routine);
    void Stop(RoutineId id);
    void StopAll(const Component* owner);
    bool IsRunning(RoutineId id) const;
    size_t Count() const;

    /// Resumes every routine whose wait is over (all kinds but EndOfFrame).
    void ResumeFrame();
    /// Resumes routines waiting for the end of this frame.
    void ResumeEndOfFrame();

    // Used by the awaiters.
    void SetWait(detail::RoutineTask& task, std::coroutine_handle<> at, WaitKind kind, double seconds,
                 std::function<bool()> predicate);

  private:
    /// What a pass reads of each routine, side by side in one array (the tasks themselves lie
    /// all over the heap): a pass over many waiting routines touches only the few whose wait
    /// is over. Ids and owners, which only the stops read, are kept apart in their own arrays.
    struct Wait {
        double until = 0.0;
        int64_t notBeforeFrame = 0;
        WaitKind kind = WaitKind::None; // None while the routine runs and once it ended
        bool finished = false;          // ended and destroyed; removed at the next compaction
    };

    void ResumePass(bool endOfFrame);
    void Resume(detail::RoutineTask& task);
    void Finish(detail::RoutineTask& task);
    void StopTask(detail::RoutineTask& task);
    /// Every change of a wait's kind goes through here, to keep the end-of-frame count.
    void SetKind(Wait& wait, WaitKind kind);
    void Compact();
    bool Ready(size_t slot, bool endOfFrame) const;
    /// The slot of the routine with that id, or the number of slots (ids grow with the slots).
    size_t SlotOf(RoutineId id) const;

    const Time& _time;
    Log& _log;
    std::vector<std::unique_ptr<detail::RoutineTask>> _tasks;
    std::vector<Wait> _waits; // one per task, in the same order
    std::vector<RoutineId> _ids;
    std::vector<const Component*> _owners;
    size_t _endOfFrameWaits = 0; // routines waiting for the end of the frame: none, no pass
    // Live routines per owner, so that the many components that never start one (every
    // projectile, every particle burst) are stopped without a walk over all routines.
    std::unordered_map<const Component*, int> _liveByOwner;
    RoutineId _lastId = 0;
    size_t _finished = 0; // ended routines still in the lists
    static constexpr size_t MIN_COMPACT_HOLES = 64;
    int _iterating = 0;
};

} // namespace engine
