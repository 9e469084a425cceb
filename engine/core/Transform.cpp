#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/matrix_decompose.hpp>

namespace engine {

namespace {
uint64_t g_stampCounter = 1; // only ever compared for change, never for order between engines

const glm::mat4 IDENTITY(1.0f);

/// A matrix of finite numbers whose first three columns end in +0 (no scale negative, not even
/// -0): what the shortcut under an identity parent needs to give the very numbers of the product.
bool PlainUnderIdentity(const glm::mat4& m) {
    for (int c = 0; c < 4; ++c)
        if (!glm::all(glm::lessThan(glm::abs(m[c]), glm::vec4(std::numeric_limits<float>::infinity()))))
            return false;
    return !std::signbit(m[0][3]) && !std::signbit(m[1][3]) && !std::signbit(m[2][3]);
}
} // namespace

uint64_t Transform::LatestChangeStamp() {
    return g_stampCounter;
}

void Transform::MarkDirty() {
    _changeStamp = ++g_stampCounter;
    if (_watcher) _watcher->TransformMoved(_watchToken);
    // A transform whose every cached value waits to be worked out again has its whole
    // subtree waiting too (working one out works out its ancestors first, never its
    // children), and every watcher below was told when it began to wait: nothing below
    // needs the walk again.
    if (_dirty && _rotationDirty && _scaleDirty) return;
    _dirty = true;
    _inverseDirty = true;
    _rotationDirty = true;
    _scaleDirty = true;
    if (_childrenStale) return;
    // Set before the walk: a watcher that reads its pose when told clears them again.
    _childrenMoved = _childrenStale = true;
    bool watched = false;
    for (Transform* child : _children) {
        child->MarkDirty();
        watched |= child->_watcher != nullptr;
    }
    if (watched) ChildNeedsWalk();
}

void Transform::MarkMoved() {
    _changeStamp = ++g_stampCounter;
    if (_watcher) _watcher->TransformMoved(_watchToken);
    // As MarkDirty, for the matrices alone.
    if (_dirty) return;
    _dirty = true;
    _inverseDirty = true;
    if (_childrenMoved) return;
    _childrenMoved = true; // before the walk, as in MarkDirty
    bool watched = false;
    for (Transform* child : _children) {
        child->MarkMoved();
        watched |= child->_watcher != nullptr;
    }
    if (watched) ChildNeedsWalk();
}

void Transform::SetLocalPosition(glm::vec3 p) {
    _localPosition = p;
    MarkMoved();
}

void Transform::SetLocalRotation(glm::quat q) {
    _localRotation = glm::normalize(q);
    MarkDirty();
}

void Transform::SetNormalizedLocalRotation(glm::quat unit) {
    _localRotation = unit;
    MarkDirty();
}

void Transform::SetLocalPositionAndRotation(glm::vec3 p, glm::quat q) {
    _localPosition = p;
    _localRotation = glm::normalize(q);
    MarkDirty();
}

void Transform::SetLocalScale(glm::vec3 s) {
    _localScale = s;
    MarkDirty();
}

namespace {
// Inverse of Transform::Euler (R = Ry * Rx * Rz), each angle in [0, 360).
glm::vec3 ToEuler(glm::quat q) {
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // Pitch and yaw from where forward points; roll is then whatever turn is left over, so
    // that near straight up or down (yaw and roll nearly the same axis) the three still give
    // back this rotation.
    const glm::vec3 f = m[2];
    const float cx = std::sqrt(f.x * f.x + f.z * f.z);
    glm::vec3 r(std::atan2(-f.y, cx), 0.0f, 0.0f);
    if (cx > 1e-6f) {
        r.y = std::atan2(f.x, f.z);
        const glm::mat3 yx =
            glm::mat3_cast(glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)));
        const glm::mat3 rz = glm::transpose(yx) * m;
        r.z = std::atan2(rz[0][1], rz[0][0]);
    } else {
        r.y = std::atan2(-m[0][2], m[0][0]);
    }
    glm::vec3 d = glm::degrees(r);
    for (int i = 0; i < 3; ++i) {
        d[i] = std::fmod(d[i], 360.0f);
        if (d[i] < 0.0f) d[i] += 360.0f;
        if (d[i] >= 359.9995f) d[i] = 0.0f;
    }
    return d;
}
} // namespace

glm::vec3 Transform::LocalEulerAngles() const {
    return ToEuler(_localRotation);
}
void Transform::SetLocalEulerAngles(glm::vec3 degrees) {
    SetLocalRotation(Euler(degrees));
}

const glm::mat4& Transform::LocalToWorld() const {
    if (_dirty) {
        // T * R * S written out: the rotation's columns scaled, the position as the last one
        // (the same numbers as the three products, for a fraction of the work).
        glm::mat4 local = glm::mat4_cast(_localRotation);
        local[0] *= _localScale.x;
        local[1] *= _localScale.y;
        local[2] *= _localScale.z;
        local[3] = glm::vec4(_localPosition, 1.0f);
        if (!_parent) {
            _localToWorld = local;
            _identityWorld = std::memcmp(&local, &IDENTITY, sizeof local) == 0;
        } else {
            const Transform& parent = *_parent;
            const glm::mat4& parentWorld = parent.LocalToWorld();
            if (parent._identityWorld && PlainUnderIdentity(local)) {
                // Under the identity each product sums one of this matrix's numbers with
                // zeros, at least one of them +0 (a unit row times the position column's 1,
                // or times a column's last 0 scaled by a scale that is not negative): the
                // number itself, only a -0 becoming +0, which is what adding +0 does.
                for (int c = 0; c < 4; ++c)
                    _localToWorld[c] = local[c] + glm::vec4(0.0f);
            } else {
                _localToWorld = parentWorld * local;
            }
            _identityWorld = false;
        }
        _dirty = false;
        if (_parent) _parent->ChildNeedsWalk();
    }
    return _localToWorld;
}

glm::mat4 Transform::WorldToLocal() const {
    if (_inverseDirty) {
        _worldToLocal = glm::inverse(LocalToWorld());
        _inverseDirty = false;
    }
    return _worldToLocal;
}

glm::vec3 Transform::Position() const {
    if (!_parent) return _localPosition;
    return glm::vec3(LocalToWorld()[3]);
}

void Transform::SetPosition(glm::vec3 p) {
    SetLocalPosition(_parent ? _parent->InverseTransformPoint(p) : p);
}

glm::quat Transform::Rotation() const {
    if (!_parent) {
        _rotationDirty = false; // read: the next change must walk down to the children again
        return _localRotation;
    }
    if (_rotationDirty) {
        _worldRotation = glm::normalize(_parent->Rotation() * _localRotation);
        _rotationDirty = false;
        _parent->_childrenStale = false;
    }
    return _worldRotation;
}

void Transform::SetRotation(glm::quat q) {
    SetLocalRotation(_parent ? glm::inverse(_parent->Rotation()) * q : q);
}

void Transform::SetPositionAndRotation(glm::vec3 p, glm::quat q) {
    if (!_parent) {
        SetLocalPositionAndRotation(p, q);
        return;
    }
    SetLocalPositionAndRotation(_parent->InverseTransformPoint(p), glm::inverse(_parent->Rotation()) * q);
}

glm::vec3 Transform::EulerAngles() const {
    return ToEuler(Rotation());
}
void Transform::SetEulerAngles(glm::vec3 degrees) {
    SetRotation(Euler(degrees));
}

glm::vec3 Transform::LossyScale() const {
    if (!_parent) {
        _scaleDirty = false; // read: the next change must walk down to the children again
        return _localScale;
    }
    if (!_scaleDirty) return _lossyScale;
    // How long each of this object's axes is in the world; a parent's stretch lands on
    // whichever of them this rotation turns towards it. The signs are the scales' own.
    const glm::mat4& m = LocalToWorld();
    const glm::vec3 signs = _parent->LossyScale() * _localScale;
    glm::vec3 s(0.0f);
    for (int i = 0; i < 3; ++i)
        s[i] = signs[i] < 0.0f ? -glm::length(glm::vec3(m[i])) : glm::length(glm::vec3(m[i]));
    _lossyScale = s;
    _scaleDirty = false;
    _parent->_childrenStale = false;
    return s;
}

glm::vec3 Transform::TransformPoint(glm::vec3 local) const {
    return glm::vec3(LocalToWorld() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(glm::vec3 world) const {
    return glm::vec3(WorldToLocal() * glm::vec4(world, 1.0f));
}

void Transform::LookAt(glm::vec3 worldPoint, glm::vec3 worldUp) {
    const glm::vec3 dir = worldPoint - Position();
    if (glm::dot(dir, dir) < 1e-12f) return;
    SetRotation(LookRotation(dir, worldUp));
}

void Transform::Rotate(glm::vec3 eulerDegrees) {
    SetLocalRotation(_localRotation * Euler(eulerDegrees));
}

void Transform::DetachFromParent() {
    if (!_parent) return;
    auto& siblings = _parent->_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    _parent = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent || parent == this) return;
    if (parent && parent->IsChildOf(*this)) return; // would make a cycle
    // A destroyed object (still held by someone's OnDestroy) joins no tree, and no tree joins it.
    if (!_owner.Life()->alive || (parent && !parent->_owner.Life()->alive)) return;
    const glm::vec3 worldPos = Position();
    const glm::quat worldRot = Rotation();
    const glm::vec3 worldScale = LossyScale();
    const bool wasActive = _owner.ActiveInHierarchy();
    DetachFromParent();
    _parent = parent;
    if (parent) {
        parent->_children.push_back(this);
        parent->ChildNeedsWalk();
    }
    if (worldPositionStays) {
        _localPosition = parent ? parent->InverseTransformPoint(worldPos) : worldPos;
        _localRotation = parent ? glm::normalize(glm::inverse(parent->Rotation()) * worldRot) : worldRot;
        const glm::vec3 ps = parent ? parent->LossyScale() : glm::vec3(1.0f);
        _localScale = glm::vec3(ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                                ps.z != 0 ? worldScale.z / ps.z : 0);
    }
    MarkDirty();
    _owner.HierarchyActiveChanged(wasActive);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == &ancestor) return true;
    return false;
}

Transform* Transform::Find(std::string_view name) const {
    for (Transform* child : _children)
        if (child->_owner.Name() == name) return child;
    return nullptr;
}

size_t Transform::SiblingIndex() const {
    if (!_parent) return 0;
    const auto& siblings = _parent->_children;
    return static_cast<size_t>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(size_t index) {
    if (!_parent) return;
    auto& siblings = _parent->_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    index = std::min(index, siblings.size());
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), this);
}

void Transform::SetAsLastSibling() {
    if (_parent) SetSiblingIndex(_parent->_children.size());
}

glm::quat Transform::LookRotation(glm::vec3 forward, glm::vec3 up) {
    const float len = glm::length(forward);
    if (len < 1e-9f) return glm::quat(1, 0, 0, 0);
    const glm::vec3 f = forward / len;
    glm::vec3 r = glm::cross(up, f);
    if (glm::dot(r, r) < 1e-12f) {
        // Looking straight along up: any perpendicular right will do.
        r = glm::cross(std::abs(f.y) < 0.99f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0), f);
    }
    r = glm::normalize(r);
    const glm::vec3 u = glm::cross(f, r);
    glm::mat3 basis(r, u, f);
    return glm::normalize(glm::quat_cast(basis));
}

glm::quat Transform::Euler(glm::vec3 d) {
    // Applied in the order Z, then X, then Y (roll, pitch, yaw), as usual for game cameras.
    const glm::vec3 r = glm::radians(d);
    return glm::normalize(glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
                          glm::angleAxis(r.z, glm::vec3(0, 0, 1)));
}

float Transform::Angle(glm::quat a, glm::quat b) {
    const float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return glm::degrees(2.0f * std::acos(d));
}

glm::quat Transform::RotateTowards(glm::quat from, glm::quat to, float maxDegrees) {
    const float angle = Angle(from, to);
    if (angle <= 1e-4f) return to;
    return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

glm::quat Transform::Slerp(glm::quat a, glm::quat b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    if (glm::dot(a, b) < 0.0f) b = -b;
    return glm::normalize(glm::slerp(a, b, t));
}

} // namespace engine
