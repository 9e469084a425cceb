/*
 * Moves values from a start to an end over time, on a transform or through a setter. Creation only
 * appends an entry; Update advances its clock, has Begin read the start value once the delay is
 * over, then has Apply write the eased value. While _busy is above zero, new entries wait in
 * _pending, so callbacks may create or kill tweens without moving the list being walked. Ending a
 * tween marks it dead, and a later sweep removes it. Ids rise with creation and both lists stay
 * sorted by them, which the binary search in Find relies on.
 */
#include "engine/tween/TweenManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

namespace engine {

namespace {

// Float sums of frame times land a hair short of a duration; this much short still counts
// as finished, so a 0.3 s tween stepped in 0.1 s frames ends on its third frame.
constexpr float END_TOLERANCE = 1e-5f;

glm::vec4 FromQuat(glm::quat q) {
    return {q.x, q.y, q.z, q.w};
}
glm::quat ToQuat(glm::vec4 v) {
    return glm::quat(v.w, v.x, v.y, v.z);
}
glm::vec3 Xyz(glm::vec4 v) {
    return {v.x, v.y, v.z};
}

float SafeDuration(float duration) {
    return duration > 0.0f ? duration : 0.0f;
} // also for NaN

} // namespace

TweenManager::TweenManager(Engine& engine) : _engine(engine) {}
TweenManager::~TweenManager() = default;

// --- creation ---------------------------------------------------------------------------

TweenHandle TweenManager::Add(Entry entry) {
    entry.id = ++_lastId;
    entry.duration = SafeDuration(entry.duration);
    // Appending to _tweens could reallocate it under a reference that Update or Finish still
    // holds, so a tween made inside a callback waits in _pending until EndBusy.
    if (_busy > 0)
        _pending.push_back(std::move(entry));
    else
        _tweens.push_back(std::move(entry));
    return TweenHandle(this, _lastId);
}

TweenHandle TweenManager::AddTransform(Kind kind, Transform& transform, glm::vec4 to, float duration) {
    Entry e;
    e.kind = kind;
    e.transform = &transform;
    // The transform is a bare pointer; this shared life record is what tells later, through
    // TargetAlive, whether its object still exists.
    e.life = transform.Object().Life();
    e.to = to;
    e.duration = duration;
    return Add(std::move(e));
}

TweenHandle TweenManager::Scale(Transform& transform, float to, float duration) {
    return Scale(transform, glm::vec3(to), duration);
}

TweenHandle TweenManager::Scale(Transform& transform, glm::vec3 to, float duration) {
    return AddTransform(Kind::Scale, transform, glm::vec4(to, 0.0f), duration);
}

TweenHandle TweenManager::Move(Transform& transform, glm::vec3 to, float duration) {
    return AddTransform(Kind::Position, transform, glm::vec4(to, 0.0f), duration);
}

TweenHandle TweenManager::MoveLocal(Transform& transform, glm::vec3 to, float duration) {
    return AddTransform(Kind::LocalPosition, transform, glm::vec4(to, 0.0f), duration);
}

TweenHandle TweenManager::MoveAxis(Transform& transform, int axis, float to, float duration, bool local) {
    TweenHandle h = AddTransform(local ? Kind::LocalPositionAxis : Kind::PositionAxis, transform,
                                 glm::vec4(to, 0.0f, 0.0f, 0.0f), duration);
    // The entry was added just now, so Find cannot return null. An axis out of range is clamped:
    // -1 becomes x and 5 becomes z.
    Find(h.Id())->axis = std::clamp(axis, 0, 2);
    return h;
}

TweenHandle TweenManager::Rotate(Transform& transform, glm::quat to, float duration) {
    return AddTransform(Kind::Rotation, transform, FromQuat(glm::normalize(to)), duration);
}

TweenHandle TweenManager::Rotate(Transform& transform, glm::vec3 toEulerDegrees, float duration) {
    return Rotate(transform, Transform::Euler(toEulerDegrees), duration);
}

TweenHandle TweenManager::RotateLocal(Transform& transform, glm::quat to, float duration) {
    return AddTransform(Kind::LocalRotation, transform, FromQuat(glm::normalize(to)), duration);
}

TweenHandle TweenManager::RotateLocal(Transform& transform, glm::vec3 toEulerDegrees, float duration) {
    return RotateLocal(transform, Transform::Euler(toEulerDegrees), duration);
}

TweenHandle TweenManager::RotateBy(Transform& transform, glm::vec3 eulerDegrees, float duration) {
    return AddTransform(Kind::RotateBy, transform, glm::vec4(eulerDegrees, 0.0f), duration);
}

TweenHandle TweenManager::Jump(Transform& transform, glm::vec3 to, float height, int count, float duration) {
    TweenHandle h = AddTransform(Kind::Jump, transform, glm::vec4(to, 0.0f), duration);
    Entry* e = Find(h.Id());
    e->jumpHeight = height;
    e->jumpCount = std::max(count, 1);
    return h;
}

TweenHandle TweenManager::JumpLocal(Transform& transform, glm::vec3 to, float height, int count,
                                    float duration) {
    TweenHandle h = Jump(transform, to, height, count, duration);
    // Changing the kind after the entry was added works because the start value is read only in
    // Begin, which no creation call runs.
    Find(h.Id())->kind = Kind::LocalJump;
    return h;
}

TweenHandle TweenManager::Float(float from, float to, float duration, std::function<void(float)> setter) {
    Entry e;
    e.hasFrom = true;
    e.from = glm::vec4(from, 0.0f, 0.0f, 0.0f);
    e.to = glm::vec4(to, 0.0f, 0.0f, 0.0f);
    e.duration = duration;
    e.set = [setter = std::move(setter)](glm::vec4 v) { setter(v.x); };
    return Add(std::move(e));
}

TweenHandle TweenManager::FloatTo(std::function<float()> getter, std::function<void(float)> setter, float to,
                                  float duration) {
    Entry e;
    e.to = glm::vec4(to, 0.0f, 0.0f, 0.0f);
    e.duration = duration;
    e.get = [getter = std::move(getter)]() { return glm::vec4(getter(), 0.0f, 0.0f, 0.0f); };
    e.set = [setter = std::move(setter)](glm::vec4 v) { setter(v.x); };
    return Add(std::move(e));
}

TweenHandle TweenManager::Vec3To(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
                                 glm::vec3 to, float duration) {
    Entry e;
    e.to = glm::vec4(to, 0.0f);
    e.duration = duration;
    e.get = [getter = std::move(getter)]() { return glm::vec4(getter(), 0.0f); };
    e.set = [setter = std::move(setter)](glm::vec4 v) { setter(Xyz(v)); };
    return Add(std::move(e));
}

TweenHandle TweenManager::Vec4To(std::function<glm::vec4()> getter, std::function<void(glm::vec4)> setter,
                                 glm::vec4 to, float duration) {
    Entry e;
    e.to = to;
    e.duration = duration;
    e.get = std::move(getter);
    e.set = std::move(setter);
    return Add(std::move(e));
}

// --- lookup and control -----------------------------------------------------------------

TweenManager::Entry* TweenManager::Find(uint64_t id) {
    return const_cast<Entry*>(static_cast<const TweenManager*>(this)->Find(id));
}

const TweenManager::Entry* TweenManager::Find(uint64_t id) const {
    // Ended entries are found too until they are swept out, so callers check dead themselves. An
    // id lies in at most one list; one that was swept out or never given yields null.
    const auto byId = [](const Entry& e, uint64_t value) { return e.id < value; };
    auto it = std::lower_bound(_tweens.begin(), _tweens.end(), id, byId);
    if (it != _tweens.end() && it->id == id) return &*it;
    auto pit = std::lower_bound(_pending.begin(), _pending.end(), id, byId);
    if (pit != _pending.end() && pit->id == id) return &*pit;
    return nullptr;
}

bool TweenManager::TargetAlive(const Entry& e) const {
    return !e.life || e.life->alive;
}

bool TweenManager::IsActive(TweenHandle handle) const {
    const Entry* e = handle._manager == this ? Find(handle._id) : nullptr;
    return e && !e->dead && TargetAlive(*e);
}

size_t TweenManager::ActiveCount() const {
    const auto live = [this](const Entry& e) { return !e.dead && TargetAlive(e); };
    return static_cast<size_t>(std::count_if(_tweens.begin(), _tweens.end(), live) +
                               std::count_if(_pending.begin(), _pending.end(), live));
}

bool TweenManager::Kill(TweenHandle handle, bool complete) {
    if (handle._manager != this || !IsActive(handle)) return false;
    Finish(handle._id, complete);
    return true;
}

int TweenManager::KillTarget(GameObject& target, bool complete) {
    const ObjectLife* life = target.Life().get();
    int killed = 0;
    ++_busy; // indices stay put; tweens made by completion actions from here on survive
    const size_t count = _tweens.size();
    const size_t pendingCount = _pending.size();
    for (size_t i = 0; i < count + pendingCount; ++i) {
        const Entry& e = i < count ? _tweens[i] : _pending[i - count];
        // Finish only marks entries, so earlier kills do not shift later indices; a tween that a
        // completion action has already killed is skipped here and not counted.
        if (e.dead || e.life.get() != life) continue;
        Finish(e.id, complete);
        ++killed;
    }
    EndBusy();
    return killed;
}

void TweenManager::Finish(uint64_t id, bool complete) {
    Entry* e = Find(id);
    if (!e || e->dead) return;
    // Without completion, or with a dead target, no transform or callback is touched: the entry is
    // only marked, and what it holds goes at the next Update, or in EndBusy if it is still
    // pending.
    if (!complete || !TargetAlive(*e)) {
        e->dead = true;
        return;
    }
    ++_busy;
    // A tween killed during its delay has no start value yet; Apply needs one even to reach the
    // end, since a yoyo may finish at the start and RotateBy turns from it.
    if (!e->started) Begin(*e);
    if (!e->dead) {
        // An even yoyo count ends on a backward run, so 2 loops finish at 0 and 3 at 1; an endless
        // one (-1) has no last run and jumps to 1.
        const bool endsBackwards = e->loopType == LoopType::Yoyo && e->loops > 0 && e->loops % 2 == 0;
        Apply(*e, endsBackwards ? 0.0f : 1.0f);
    }
    const bool killedInside = e->dead; // by its own setter, or an exception
    // Marked dead, and with the action moved out before it runs, the tween cannot complete twice
    // if the action kills its own handle.
    e->dead = true;
    std::function<void()> action = std::move(e->onComplete);
    e->onComplete = nullptr;
    if (!killedInside && action) Guarded(*e, action);
    EndBusy();
}

void TweenManager::EndBusy() {
    // Only the outermost call merges. Pending ids are higher than those in _tweens, since nothing
    // is added there while busy, so appending keeps the order Find needs. Entries killed while
    // waiting are dropped here.
    if (--_busy > 0) return;
    for (Entry& e : _pending)
        if (!e.dead) _tweens.push_back(std::move(e));
    _pending.clear();
}

// Runs a caller's function so that an exception ends this one tween and is logged, while the walk
// over the others goes on. It does not rethrow: callers learn of the failure from e.dead.
template <class F> void TweenManager::Guarded(Entry& e, F&& f) {
    try {
        f();
    } catch (const std::exception& ex) {
        e.dead = true;
        _engine.GetLog().Error(std::string("tween stopped by an exception: ") + ex.what());
    } catch (...) {
        e.dead = true;
        _engine.GetLog().Error("tween stopped by an unknown exception");
    }
}

// --- running ----------------------------------------------------------------------------

void TweenManager::Begin(Entry& e) {
    e.started = true;
    if (e.hasFrom) return;
    Transform* t = e.transform;
    switch (e.kind) {
    case Kind::Scale:
        e.from = glm::vec4(t->LocalScale(), 0.0f);
        break;
    case Kind::Position:
    case Kind::Jump:
        e.from = glm::vec4(t->Position(), 0.0f);
        break;
    case Kind::LocalPosition:
    case Kind::LocalJump:
        e.from = glm::vec4(t->LocalPosition(), 0.0f);
        break;
    case Kind::PositionAxis:
        e.from.x = t->Position()[e.axis];
        break;
    case Kind::LocalPositionAxis:
        e.from.x = t->LocalPosition()[e.axis];
        break;
    case Kind::Rotation:
        e.from = FromQuat(t->Rotation());
        break;
    case Kind::LocalRotation:
    case Kind::RotateBy:
        e.from = FromQuat(t->LocalRotation());
        break;
    case Kind::Setter:
        if (e.get) Guarded(e, [&e] { e.from = e.get(); });
        break;
    }
}

void TweenManager::Apply(Entry& e, float t) {
    // k is the eased share and may exceed 1 with OutBack, where mix runs past the target. t stays
    // the plain share for the jump arc.
    const float k = Evaluate(e.ease, t);
    Transform* tr = e.transform;
    switch (e.kind) {
    case Kind::Scale:
        tr->SetLocalScale(glm::mix(Xyz(e.from), Xyz(e.to), k));
        break;
    case Kind::Position:
        tr->SetPosition(glm::mix(Xyz(e.from), Xyz(e.to), k));
        break;
    case Kind::LocalPosition:
        tr->SetLocalPosition(glm::mix(Xyz(e.from), Xyz(e.to), k));
        break;
    case Kind::PositionAxis:
    case Kind::LocalPositionAxis: {
        const bool local = e.kind == Kind::LocalPositionAxis;
        // The position is read anew each time and only one component replaced, so axis tweens on x
        // and y can run together without undoing each other.
        glm::vec3 p = local ? tr->LocalPosition() : tr->Position();
        p[e.axis] = e.from.x + (e.to.x - e.from.x) * k;
        if (local)
            tr->SetLocalPosition(p);
        else
            tr->SetPosition(p);
        break;
    }
    case Kind::Rotation:
        // Slerp takes the shorter way round, so a target 270 degrees off is reached by turning 90
        // the other way.
        tr->SetRotation(glm::normalize(glm::slerp(ToQuat(e.from), ToQuat(e.to), k)));
        break;
    case Kind::LocalRotation:
        tr->SetLocalRotation(glm::normalize(glm::slerp(ToQuat(e.from), ToQuat(e.to), k)));
        break;
    case Kind::RotateBy:
        // The angles are scaled, not the quaternion, so a turn of 360 degrees goes all the way
        // round where slerp would see no difference.
        tr->SetLocalRotation(glm::normalize(ToQuat(e.from) * Transform::Euler(Xyz(e.to) * k)));
        break;
    case Kind::Jump:
    case Kind::LocalJump: {
        glm::vec3 p = glm::mix(Xyz(e.from), Xyz(e.to), k);
        // Each hop is the parabola 4h(1 - h), which peaks at 1 halfway: with 2 hops, t = 0.25
        // gives hop 0.5 and the full height, and t = 0.5 gives hop 0, back on the path. It follows
        // t and not k, so the hops last equally long whatever the ease, while the path below them
        // is eased.
        float hop = t >= 1.0f ? 0.0f : t * static_cast<float>(e.jumpCount);
        hop -= std::floor(hop);
        p.y += e.jumpHeight * 4.0f * hop * (1.0f - hop);
        if (e.kind == Kind::LocalJump)
            tr->SetLocalPosition(p);
        else
            tr->SetPosition(p);
        break;
    }
    case Kind::Setter:
        Guarded(e, [&e, k] { e.set(glm::mix(e.from, e.to, k)); });
        break;
    }
}

namespace {
constexpr size_t PREFETCH_AHEAD = 4; // tweens
constexpr size_t MIN_SWEEP = 16;     // ended tweens before the list is swept

// What an ended tween holds goes at once; its entry waits for the next sweep.
void Release(std::function<glm::vec4()>& get, std::function<void(glm::vec4)>& set,
             std::function<void()>& onComplete, std::shared_ptr<ObjectLife>& life) {
    // Callers set dead first: once life is empty, TargetAlive answers true, and only the flag
    // keeps the entry inactive.
    if (get) get = nullptr;
    if (set) set = nullptr;
    if (onComplete) onComplete = nullptr;
    if (life) life.reset();
}
} // namespace

void TweenManager::Update(float scaledDelta, float unscaledDelta) {
    ++_busy;
    const size_t count = _tweens.size();
    // Leftovers of earlier frames are counted again each time, so this grows until the sweep: 40
    // tweens wait for 16 dead ones, 200 for 50.
    size_t ended = 0;
    for (size_t i = 0; i < count; ++i) {
        // Each tween reads its target's life and transform, apart on the heap: ask for those of
        // one a few places on, so that they have arrived when its turn comes.
        if (i + PREFETCH_AHEAD < count) {
            const Entry& ahead = _tweens[i + PREFETCH_AHEAD];
            if (ahead.life) __builtin_prefetch(ahead.life.get());
            if (ahead.transform) { // its pose spans the first two lines of the transform
                __builtin_prefetch(ahead.transform);
                __builtin_prefetch(reinterpret_cast<const char*>(ahead.transform) + 64);
            }
        }
        Entry& e = _tweens[i]; // stays valid: nothing is added to or removed from _tweens while busy
        if (e.dead || !TargetAlive(e)) {
            e.dead = true;
            Release(e.get, e.set, e.onComplete, e.life);
            ++ended;
            continue;
        }
        const float dt = e.realTime ? unscaledDelta : scaledDelta;
        if (!(dt > 0.0f)) continue;
        e.elapsed += dt;
        if (e.elapsed < e.delay) continue;
        if (!e.started) {
            Begin(e);
            if (e.dead) continue;
        }

        const float run = e.elapsed - e.delay;
        bool finished = false;
        float progress = 1.0f;
        int64_t loop = 0;
        if (e.duration <= 0.0f) {
            finished = true; // zero-length tweens end at once, loops or not
            loop = e.loops > 0 ? e.loops - 1 : 0;
        } else if (e.loops > 0 && run + END_TOLERANCE >= e.duration * static_cast<float>(e.loops)) {
            finished = true;
            loop = e.loops - 1;
        } else {
            // With a duration of 2 and run = 5, loop is 2 and progress is (5 - 4) / 2 = 0.5. The
            // clamp takes up rounding at the loop edges.
            loop = static_cast<int64_t>(std::floor(run / e.duration));
            progress = std::clamp((run - static_cast<float>(loop) * e.duration) / e.duration, 0.0f, 1.0f);
            if (e.loops < 0 && loop >= 2) {
                // Endless tweens drop whole pairs of loops so the clock never loses precision.
                const int64_t drop = loop - loop % 2;
                // Dropping pairs keeps the parity of loop, and so a yoyo's direction: loop 3 drops
                // 2 and becomes 1. The delay stays inside elapsed, so it is not waited for again.
                e.elapsed -= static_cast<float>(drop) * e.duration;
                loop -= drop;
            }
        }
        const bool backwards = e.loopType == LoopType::Yoyo && loop % 2 == 1;
        // A backward run mirrors progress before easing, so it retraces the same curve; a finished
        // even yoyo gets 1 - 1 = 0, the start value.
        Apply(e, backwards ? 1.0f - progress : progress);
        if (!finished || e.dead) continue;

        e.dead = true;
        std::function<void()> action = std::move(e.onComplete);
        e.onComplete = nullptr;
        if (action) Guarded(e, action);
        Release(e.get, e.set, e.onComplete, e.life);
        ++ended;
    }
    // Every walk skips ended tweens, so they may wait: sweeping them out only once they are a
    // good share keeps a frame in which a few end from moving all the others along.
    if (ended >= std::max(MIN_SWEEP, _tweens.size() / 4))
        std::erase_if(_tweens, [](const Entry& e) { return e.dead; });
    EndBusy();
}

} // namespace engine
