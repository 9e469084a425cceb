#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

Transform& Component::GetTransform() const {
    return _object->GetTransform();
}
Engine& Component::GetEngine() const {
    return _object->GetEngine();
}

bool Component::IsActiveAndEnabled() const {
    return _enabled && !_destroyed && _object->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    if (!_created || _destroyed || !_object->ActiveInHierarchy()) return;
    if (enabled && !_enabledNow) {
        _enabledNow = true;
        OnEnable();
        if (!_started) GetEngine().GetScene().QueueStart(*this);
    } else if (!enabled && _enabledNow) {
        _enabledNow = false;
        OnDisable();
    }
}

RoutineId Component::StartRoutine(Routine routine) {
    // Like the object it belongs to, an inactive component cannot run routines.
    if (_destroyed || !_object->ActiveInHierarchy()) return 0;
    return GetEngine().Routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) {
    GetEngine().Routines().Stop(id);
}
void Component::StopAllRoutines() {
    GetEngine().Routines().StopAll(this);
}

} // namespace engine
