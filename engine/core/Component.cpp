/*
 * Implements the growing hash table behind type checks, and the enable and routine calls of a
 * component.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

void TypeAnswers::Insert(const std::type_info& type, bool isA) {
    // The first insert makes 64 slots; the 33rd doubles them to 128. Sizes stay powers of two, as
    // the mask needs, and the shift keeps the top bits of the hash: 58 leaves 6 bits, or 0..63.
    if ((_used + 1) * 2 > _table.size()) { // at most half full: probes stay short
        std::vector<Entry> old;
        old.swap(_table);
        const size_t size = old.empty() ? 64 : old.size() * 2;
        _table.assign(size, Entry{});
        _shift = 64 - __builtin_ctzll(size);
        _used = 0;
        for (const Entry& e : old)
            if (e.type) Insert(*e.type, e.isA);
    }
    const size_t mask = _table.size() - 1;
    size_t i = Home(type);
    // Ends because free slots always remain. Duplicates are not checked, so callers insert only
    // after a failed lookup.
    while (_table[i].type)
        i = (i + 1) & mask;
    _table[i] = Entry{&type, isA};
    ++_used;
}

bool Component::IsActiveAndEnabled() const {
    return _enabled && !_destroyed && _object->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    if (!_created || _destroyed || !_object->ActiveInHierarchy()) return;
    if (enabled && !_enabledNow) {
        // Set before the hook runs, so that disabling the component inside OnEnable still triggers
        // the matching OnDisable.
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
    // The enabled flag is not tested, so a disabled component on an active object can still start
    // routines.
    return GetEngine().Routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) {
    GetEngine().Routines().Stop(id);
}
void Component::StopAllRoutines() {
    GetEngine().Routines().StopAll(this);
}

} // namespace engine
