#pragma once
// Tweens: a value moves from where it is to a target over a duration, along an easing curve,
// optionally looping, on scaled or real time, then runs a completion action.
//
// Rules every tween follows:
// - The start value is read when the tween begins (on its first update after its delay),
//   so a tween made right after setting a value starts from that value.
// - Tweens advance once per frame, after routines. A tween made during that pass (from a
//   completion action or a setter) first advances on the next frame; a chain of tweens made
//   in completion actions therefore adds up to the sum of their durations.
// - A tween tied to an object (all transform tweens, and setter tweens given SetTarget)
//   dies with the object, silently. Tweens keep running while their object is inactive;
//   whoever deactivates an object and cares kills its tweens (KillTarget).
// - Completion actions may start tweens, kill tweens (their own or others) and destroy
//   objects. Tweens that finish in the same frame complete in the order they were made.
// - An exception thrown by a setter or completion action is logged and kills that tween.
#include "engine/tween/Ease.h"
#include "engine/tween/TweenHandle.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <vector>

namespace engine {

class Engine;
class GameObject;
class Transform;
struct ObjectLife;

class TweenManager {
  public:
    explicit TweenManager(Engine& engine);
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Transform tweens. Durations are in seconds; angles in degrees.

    /// Local scale to a uniform value.
    TweenHandle Scale(Transform& transform, float to, float duration);
    /// Local scale to a value per axis.
    TweenHandle Scale(Transform& transform, glm::vec3 to, float duration);
    /// World position.
    TweenHandle Move(Transform& transform, glm::vec3 to, float duration);
    /// Local position.
    TweenHandle MoveLocal(Transform& transform, glm::vec3 to, float duration);
    /// One coordinate (0 = x, 1 = y, 2 = z) of the world or local position; the other two are
    /// left to whoever else moves the object.
    TweenHandle MoveAxis(Transform& transform, int axis, float to, float duration, bool local = false);
    /// World rotation, along the shorter arc.
    TweenHandle Rotate(Transform& transform, glm::quat to, float duration);
    TweenHandle Rotate(Transform& transform, glm::vec3 toEulerDegrees, float duration);
    /// Local rotation, along the shorter arc.
    TweenHandle RotateLocal(Transform& transform, glm::quat to, float duration);
    TweenHandle RotateLocal(Transform& transform, glm::vec3 toEulerDegrees, float duration);
    /// Turns by the given angles in local space, whole turns included (spinning:
    /// RotateBy(t, {0, 0, 360}, 2).SetEase(Ease::Linear).SetLoops(-1)).
    TweenHandle RotateBy(Transform& transform, glm::vec3 eulerDegrees, float duration);
    /// Moves the world position to `to` in `count` hops of `height` world units. The eased
    /// progress drives the travel; the hops follow time linearly, so each is a parabola.
    TweenHandle Jump(Transform& transform, glm::vec3 to, float height, int count, float duration);
    /// The same in local space.
    TweenHandle JumpLocal(Transform& transform, glm::vec3 to, float height, int count, float duration);

    // Setter tweens: the building blocks of typed tweens elsewhere (colours, fills, volumes).
    // Tie them to an object with SetTarget when the setter touches one.

    /// A float from `from` to `to`.
    TweenHandle Float(float from, float to, float duration, std::function<void(float)> setter);
    /// A float from the getter's value (read when the tween begins) to `to`.
    TweenHandle FloatTo(std::function<float()> getter, std::function<void(float)> setter, float to,
                        float duration);
    TweenHandle Vec3To(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter, glm::vec3 to,
                       float duration);
    /// Also for colours (r, g, b, a), interpolated per channel.
    TweenHandle Vec4To(std::function<glm::vec4()> getter, std::function<void(glm::vec4)> setter, glm::vec4 to,
                       float duration);

    /// See TweenHandle::Kill. Returns whether a live tween was stopped.
    bool Kill(TweenHandle handle, bool complete = false);
    /// Kills every tween tied to the object (not its children); returns how many.
    int KillTarget(GameObject& target, bool complete = false);
    bool IsActive(TweenHandle handle) const;
    /// Tweens that are still running (or waiting for their delay).
    size_t ActiveCount() const;

    /// Advances every tween; called by Engine::Frame once per frame.
    void Update(float scaledDelta, float unscaledDelta);

  private:
    friend class TweenHandle;

    enum class Kind : uint8_t {
        Scale,
        Position,
        LocalPosition,
        PositionAxis,
        LocalPositionAxis,
        Rotation,
        LocalRotation,
        RotateBy,
        Jump,
        LocalJump,
        Setter,
    };

    // One flat record per tween; kept sorted by id (creation order), so a handle is found by
    // binary search and tweens complete in creation order.
    struct Entry {
        uint64_t id = 0;
        Kind kind = Kind::Setter;
        Ease ease = Ease::OutQuad;
        LoopType loopType = LoopType::Restart;
        bool realTime = false;
        bool started = false;
        bool dead = false;
        bool hasFrom = false; // the start value was given, not read
        int axis = 0;
        int loops = 1;
        int jumpCount = 1;
        float jumpHeight = 0.0f;
        float duration = 0.0f;
        float delay = 0.0f;
        float elapsed = 0.0f; // seconds since creation, delay included
        glm::vec4 from{0.0f};
        glm::vec4 to{0.0f};
        Transform* transform = nullptr;
        std::shared_ptr<ObjectLife> life; // of the target: notices its death, identifies it
        std::function<glm::vec4()> get;
        std::function<void(glm::vec4)> set;
        std::function<void()> onComplete;
    };

    TweenHandle Add(Entry entry);
    TweenHandle AddTransform(Kind kind, Transform& transform, glm::vec4 to, float duration);
    Entry* Find(uint64_t id);
    const Entry* Find(uint64_t id) const;
    bool TargetAlive(const Entry& e) const;
    /// Reads the start value.
    void Begin(Entry& e);
    /// Applies the value at time progress t of one run (after easing).
    void Apply(Entry& e, float t);
    /// Stops a live tween; with complete, applies its final value and runs its action.
    void Finish(uint64_t id, bool complete);
    /// Runs user code of a tween; an exception is logged and kills the tween.
    template <class F> void Guarded(Entry& e, F&& f);
    void EndBusy();

    Engine& _engine;
    // While user code runs (_busy > 0) new tweens go to _pending, whose elements never move,
    // and _tweens neither grows nor shrinks, so no reference into either goes stale.
    std::vector<Entry> _tweens;
    std::deque<Entry> _pending;
    uint64_t _lastId = 0;
    int _busy = 0;
};

} // namespace engine
