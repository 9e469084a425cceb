#pragma once
// A handle to one running tween, for the fluent set-up right after creation and for killing
// it later. Handles are plain values; one whose tween has finished or was killed is inert
// (every call is a no-op), so holding on to it is always safe.
#include "engine/tween/Ease.h"

#include <cstdint>
#include <functional>

namespace engine {

class GameObject;
class TweenManager;

enum class LoopType {
    Restart, ///< every loop starts again from the start value
    Yoyo,    ///< every other loop runs backwards, so an even loop count ends where it began
};

class TweenHandle {
  public:
    TweenHandle() = default;

    /// The easing curve; OutQuad unless set.
    TweenHandle& SetEase(Ease ease);
    /// Number of runs in all (1 unless set; -1 loops for ever; 0 counts as 1).
    TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);
    /// Seconds to wait before the first run; the start value is read when the wait is over.
    TweenHandle& SetDelay(float seconds);
    /// Real time keeps running while the time scale is 0 (windows shown over a paused game).
    TweenHandle& SetRealTime(bool realTime = true);
    /// Runs once, right after the final value was applied; never for a killed tween (unless
    /// killed with complete = true) and never after its target died.
    TweenHandle& OnComplete(std::function<void()> action);
    /// Ties the tween to an object: it dies with it and KillTarget finds it. Transform tweens
    /// are tied to their transform's object already; tie setter tweens to the object whose
    /// state the setter touches.
    TweenHandle& SetTarget(GameObject& target);

    /// Stops the tween; with complete, it first jumps to its final value and runs its
    /// completion action.
    void Kill(bool complete = false);
    /// True until the tween has finished or was killed.
    bool IsActive() const;

    uint64_t Id() const { return _id; }
    bool operator==(const TweenHandle& other) const = default;

  private:
    friend class TweenManager;
    TweenHandle(TweenManager* manager, uint64_t id) : _manager(manager), _id(id) {}

    TweenManager* _manager = nullptr;
    uint64_t _id = 0;
};

} // namespace engine
