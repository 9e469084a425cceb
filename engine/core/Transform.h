#pragma once
// Position, rotation and scale of an object relative to its parent. Axes: +X right, +Y up,
// +Z forward; a positive rotation about +Y turns forward towards +X.
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

/// Told whenever a watched transform's world pose may have changed (see Transform::Watch):
/// the physics world keeps its colliders' shapes so, instead of checking every one of them.
class TransformWatcher {
  public:
    /// `token` is the one the watcher gave to Transform::Watch.
    virtual void TransformMoved(uint32_t token) = 0;

  protected:
    ~TransformWatcher() = default;
};

class Transform {
  public:
    explicit Transform(GameObject& owner) : _owner(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& Object() const { return _owner; }

    glm::vec3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(glm::vec3 p);
    glm::quat LocalRotation() const { return _localRotation; }
    void SetLocalRotation(glm::quat q);
    /// The same for a rotation normalised already (the very value glm::normalize gave): kept
    /// as it is, without normalising it again.
    void SetNormalizedLocalRotation(glm::quat unit);
    /// Both at once: the same pose as the two sets one after the other, for one change.
    void SetLocalPositionAndRotation(glm::vec3 p, glm::quat q);
    glm::vec3 LocalScale() const { return _localScale; }
    void SetLocalScale(glm::vec3 s);
    glm::vec3 LocalEulerAngles() const; ///< degrees
    void SetLocalEulerAngles(glm::vec3 degrees);

    glm::vec3 Position() const;
    void SetPosition(glm::vec3 p);
    glm::quat Rotation() const;
    void SetRotation(glm::quat q);
    /// Both at once: the same pose as SetPosition then SetRotation, for one change.
    void SetPositionAndRotation(glm::vec3 p, glm::quat q);
    glm::vec3 EulerAngles() const; ///< degrees
    void SetEulerAngles(glm::vec3 degrees);
    /// World scale along this object's own axes (how long each is in the world), ignoring shear.
    glm::vec3 LossyScale() const;

    glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }

    const glm::mat4& LocalToWorld() const;
    glm::mat4 WorldToLocal() const;
    glm::vec3 TransformPoint(glm::vec3 local) const;
    glm::vec3 InverseTransformPoint(glm::vec3 world) const;
    glm::vec3 TransformDirection(glm::vec3 local) const { return Rotation() * local; }
    glm::vec3 InverseTransformDirection(glm::vec3 world) const { return glm::inverse(Rotation()) * world; }

    void Translate(glm::vec3 worldOffset) { SetPosition(Position() + worldOffset); }
    /// Turns forward towards the point, keeping up as close to worldUp as it can.
    void LookAt(glm::vec3 worldPoint, glm::vec3 worldUp = {0, 1, 0});
    void Rotate(glm::vec3 eulerDegrees); ///< in local space

    Transform* Parent() const { return _parent; }
    /// Re-parents; with worldPositionStays the world pose is kept, else the local one.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    size_t ChildCount() const { return _children.size(); }
    Transform* GetChild(size_t i) const { return _children[i]; }
    const std::vector<Transform*>& Children() const { return _children; }
    bool IsChildOf(const Transform& ancestor) const;
    /// Finds a direct child by object name.
    Transform* Find(std::string_view name) const;
    /// Position among the parent's children (0 for a root). Child order is draw order in the UI.
    size_t SiblingIndex() const;
    /// Moves this transform to that position among its siblings (clamped); no-op for a root.
    void SetSiblingIndex(size_t index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    /// Increases whenever this transform is set, or a change of an ancestor reaches it (a
    /// subtree whose poses wait to be worked out again already is not walked again, and an
    /// unwatched child waiting already is not reached).
    uint64_t ChangeStamp() const { return _changeStamp; }
    /// The newest stamp handed out to any transform; while it stays the same, no transform
    /// anywhere has changed (lets caches skip a scan of everything they track).
    static uint64_t LatestChangeStamp();
    /// One watcher (or none) hears of every change of this transform's world pose, its own
    /// or an ancestor's, with the token it gave. A watcher that reads the pose it was told of
    /// must read it through LocalToWorld (a subtree is told of a change only once until its
    /// poses were worked out again).
    void Watch(TransformWatcher* watcher, uint32_t token) const {
        _watcher = watcher;
        _watchToken = token;
        if (_parent) _parent->ChildNeedsWalk(); // a watched child must hear of every change
    }
    TransformWatcher* Watcher() const { return _watcher; }
    uint32_t WatchToken() const { return _watchToken; }

    // Math helpers on rotations.
    static glm::quat LookRotation(glm::vec3 forward, glm::vec3 up = {0, 1, 0});
    static glm::quat Euler(glm::vec3 degrees);
    static glm::quat RotateTowards(glm::quat from, glm::quat to, float maxDegrees);
    static glm::quat Slerp(glm::quat a, glm::quat b, float t);
    static float Angle(glm::quat a, glm::quat b); ///< degrees

  private:
    friend class GameObject;
    friend class Scene;
    void MarkDirty();
    /// The same for a change of the local position alone: the world rotations and scales of
    /// this subtree stay as they were (a move turns and stretches nothing), only the matrices go.
    void MarkMoved();
    void DetachFromParent();
    /// A child's cached values were worked out, or it is watched now: the next change walks
    /// down to the children again.
    void ChildNeedsWalk() const {
        _childrenMoved = false;
        _childrenStale = false;
    }

    // The fields a change or a read of the pose touches first come first, so that marking a
    // subtree, setting a local pose and reading a clean one touch the transform's first 64
    // bytes only. (Aligning the transform to a cache line as well made every object an
    // aligned allocation, bigger and slower to make: the battle frame lost more than it won.)
    Transform* _parent = nullptr;
    uint64_t _changeStamp = 1;
    mutable TransformWatcher* _watcher = nullptr;
    mutable uint32_t _watchToken = 0;
    mutable bool _dirty = true;
    mutable bool _inverseDirty = true;
    mutable bool _rotationDirty = true;
    mutable bool _scaleDirty = true;
    // The world matrix as last worked out is exactly the identity (a root at the origin,
    // unturned and unstretched, as the objects that only hold others mostly are).
    mutable bool _identityWorld = false;
    // Every child's matrices wait to be worked out again (_childrenMoved), or every cached
    // value of every child does (_childrenStale), and no child is watched: a change here then
    // has nothing to tell below, and the walk does not touch the children (in a crowd, that
    // is memory nobody else reads this frame). Set by a walk, cleared by a child's read.
    mutable bool _childrenMoved = false;
    mutable bool _childrenStale = false;
    glm::quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _localPosition{0.0f};
    GameObject& _owner;
    std::vector<Transform*> _children;
    glm::vec3 _localScale{1.0f};
    mutable glm::mat4 _localToWorld{1.0f};
    // The world rotation and scale as last worked out (for a transform with a parent):
    // each has its flag, set with _dirty, and like the matrix worked out ancestors first.
    mutable glm::quat _worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::vec3 _lossyScale{1.0f};
    mutable glm::mat4 _worldToLocal{1.0f}; // the inverse, kept because children placed in world space need it
};

} // namespace engine
