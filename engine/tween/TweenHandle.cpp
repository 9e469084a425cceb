/*
 * Forwards each call to the manager, where the entry is looked up afresh by id, so a handle keeps
 * no pointer into the manager's lists and does nothing once the entry is gone. The setters return
 * the handle itself, so that calls chain.
 */
#include "engine/tween/TweenHandle.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>

namespace engine {

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (auto* e = _manager ? _manager->Find(_id) : nullptr) e->ease = ease;
    return *this;
}

TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
    if (auto* e = _manager ? _manager->Find(_id) : nullptr) {
        // Negative counts become -1 (endless) and 0 becomes 1, so 0 is never stored here.
        e->loops = loops < 0 ? -1 : std::max(loops, 1);
        e->loopType = type;
    }
    return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    if (auto* e = _manager ? _manager->Find(_id) : nullptr) e->delay = seconds > 0.0f ? seconds : 0.0f;
    return *this;
}

TweenHandle& TweenHandle::SetRealTime(bool realTime) {
    if (auto* e = _manager ? _manager->Find(_id) : nullptr) e->realTime = realTime;
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> action) {
    // An ended entry can still be found until it is swept out; an action stored there would never
    // run.
    if (auto* e = _manager ? _manager->Find(_id) : nullptr)
        if (!e->dead) e->onComplete = std::move(action);
    return *this;
}

TweenHandle& TweenHandle::SetTarget(GameObject& target) {
    if (auto* e = _manager ? _manager->Find(_id) : nullptr) {
        e->life = target.Life();
    }
    return *this;
}

void TweenHandle::Kill(bool complete) {
    if (_manager) _manager->Kill(*this, complete);
}

bool TweenHandle::IsActive() const {
    return _manager && _manager->IsActive(*this);
}

} // namespace engine
