/*
 * Runs an animation state machine whose states are the clips. Each clip start, whether from a
 * trigger, Play, the default state or a replaced clip, goes through Enter, which resets the time
 * and the event cursor together. Once per late update the pending triggers are resolved first,
 * then Advance moves the time and fires the events it passes. Handlers run in the middle of that
 * advance and may start another clip, so Enter bumps a generation counter that Advance checks
 * after each call.
 */
#include "engine/render/Animator.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

#include <algorithm>
#include <fmt/format.h>

namespace engine {

namespace {
const std::string NO_STATE;
}

void Animator::AddClip(std::string name, float length, std::vector<AnimationEvent> events, bool loop) {
    std::stable_sort(events.begin(), events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    // The name is copied here because the lookup and the emplace below still need it.
    AnimationClip clip{name, length, std::move(events), loop};
    if (auto it = _clips.find(name); it != _clips.end()) {
        // Replacing the playing clip: keep playing it from the same time with the new events.
        it->second = std::move(clip);
        // Entering again refreshes the copied length and event count and finds the next event in
        // the new list. The time is capped to the new length: 0.8 s into a clip replaced by one of
        // 0.5 s resumes at 0.5.
        if (_state == name) Enter(&it->second, std::min(_stateTime, std::max(length, 0.0f)));
        return;
    }
    _clips.emplace(std::move(name), std::move(clip));
}

bool Animator::HasClip(std::string_view name) const {
    return _clips.find(name) != _clips.end();
}

void Animator::BindTrigger(std::string trigger, std::string clip) {
    _triggerClips[std::move(trigger)] = std::move(clip);
}

void Animator::SetDefaultState(std::string clip) {
    _defaultState = std::move(clip);
}

void Animator::SetEventHandler(std::string function, Handler handler) {
    _handlers[std::move(function)] = std::move(handler);
}

// Const, yet it hands out a writable pointer, which SetBool uses. The remembered entry stays valid
// because entries are only ever added to _bools; code that erased one would have to reset
// _lastBool.
bool* Animator::FindBool(std::string_view name) const {
    // Code asks for the same one or two names every frame: the last one found is tried first.
    if (_lastBool && _lastBool->first == name) return &_lastBool->second;
    auto it = _bools.find(name);
    if (it == _bools.end()) return nullptr;
    _lastBool = &*it;
    return &it->second;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (bool* b = FindBool(name))
        *b = value;
    else
        _bools.emplace(std::string(name), value);
}

bool Animator::GetBool(std::string_view name) const {
    const bool* b = FindBool(name);
    return b && *b;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (auto it = _floats.find(name); it != _floats.end())
        it->second = value;
    else
        _floats.emplace(std::string(name), value);
}

float Animator::GetFloat(std::string_view name) const {
    auto it = _floats.find(name);
    return it != _floats.end() ? it->second : 0.0f;
}

void Animator::SetTrigger(std::string_view name) {
    // A trigger set twice before it is consumed is queued once and starts its clip once.
    if (!GetTrigger(name)) _triggers.emplace_back(name);
}

void Animator::ResetTrigger(std::string_view name) {
    std::erase_if(_triggers, [name](const std::string& t) { return t == name; });
}

bool Animator::GetTrigger(std::string_view name) const {
    return std::find(_triggers.begin(), _triggers.end(), name) != _triggers.end();
}

void Animator::Play(std::string_view clip, float normalizedTime) {
    if (clip.empty()) {
        Enter(nullptr, 0.0f);
        return;
    }
    auto it = _clips.find(clip);
    if (it == _clips.end()) {
        GetEngine().GetLog().Warning(
            fmt::format("Animator on \"{}\": no clip \"{}\"", Object().Name(), clip));
        return;
    }
    Enter(&it->second, std::clamp(normalizedTime, 0.0f, 1.0f) * std::max(it->second.length, 0.0f));
}

float Animator::NormalizedTime() const {
    return _clip && _clipLength > 0.0f ? _stateTime / _clipLength : 0.0f;
}

const AnimationClip* Animator::CurrentClip() const {
    return _clip;
}

// Sets all the state of the current clip in one place; a null clip leaves the animator with no
// state.
void Animator::Enter(const AnimationClip* clip, float time) {
    ++_generation;
    _clip = clip && !clip->name.empty() ? clip : nullptr; // a clip without a name is no state
    _clipLength = _clip ? _clip->length : 0.0f;
    _clipEvents = _clip ? _clip->events.size() : 0;
    _clipLoops = _clip && _clip->loop;
    _state = clip ? clip->name : NO_STATE;
    _stateTime = time;
    _nextEvent = 0;
    // Skips only events strictly before the start time. Entering at 1.0 with events at 0.5 and 1.0
    // leaves the one at 1.0 still to fire.
    if (clip)
        while (_nextEvent < clip->events.size() && clip->events[_nextEvent].time < time)
            ++_nextEvent;
    _enteredFrame = GetEngine().GetTime().FrameCount();
}

void Animator::OnStart() {
    // A clip that was already started before this call is kept.
    if (_state.empty() && !_defaultState.empty()) Play(_defaultState);
}

void Animator::OnLateUpdate() {
    // Erasing moves the next trigger into slot i, so i grows only past triggers that stay. When
    // several start clips in one update, the last one entered is the one that plays.
    for (size_t i = 0; i < _triggers.size();) {
        auto bound = _triggerClips.find(_triggers[i]);
        auto clip = _clips.find(bound != _triggerClips.end() ? std::string_view(bound->second)
                                                             : std::string_view(_triggers[i]));
        if (clip == _clips.end()) {
            ++i; // nothing to start: the trigger waits for the front-end or a reset
            continue;
        }
        _triggers.erase(_triggers.begin() + static_cast<std::ptrdiff_t>(i));
        if (clip->second.loop && _state == clip->first) continue;
        Enter(&clip->second, 0.0f);
    }
    // This also holds back a clip started earlier in the same frame by Play or AddClip.
    if (_enteredFrame == GetEngine().GetTime().FrameCount()) return;
    const Time& time = GetEngine().GetTime();
    Advance((unscaledTime ? time.UnscaledDeltaTime() : time.DeltaTime()) * speed);
}

void Animator::Advance(float dt) {
    const AnimationClip* clip = CurrentClip();
    // Written as a negated test so that a NaN step is refused along with zero and negative ones.
    if (!clip || !(dt > 0.0f)) return;
    const uint64_t generation = _generation;
    float t = _stateTime + dt;
    for (;;) {
        const float length = std::max(_clipLength, 0.0f);
        // Events timed after the clip's end never fire, as the bound is capped at its length.
        // _stateTime is written only after this loop, so a handler that asks for it sees the value
        // from before this step.
        while (_nextEvent < _clipEvents && clip->events[_nextEvent].time <= std::min(t, length)) {
            Fire(clip->events[_nextEvent++]);
            if (_generation != generation) return; // the handler started another clip
        }
        if (t < length) {
            _stateTime = t;
            return;
        }
        if (!_clipLoops || length <= 0.0f) {
            // An action clip ends; a looping clip of no length just holds.
            if (_clipLoops) {
                _stateTime = 0.0f;
                return;
            }
            // Time left over past the end is dropped, and the default state starts at 0. If no
            // clip has that name, no clip plays.
            auto next = _clips.find(_defaultState);
            Enter(next != _clips.end() ? &next->second : nullptr, 0.0f);
            return;
        }
        // Carries the remainder into the next loop and rewinds the events, so a long frame fires
        // each loop it spans. With length 1, reaching t = 2.2 runs two full loops and stops at
        // 0.2.
        t -= length;
        _nextEvent = 0;
    }
}

void Animator::Fire(const AnimationEvent& event) {
    auto it = _handlers.find(event.function);
    if (it != _handlers.end() && it->second) {
        const Handler handler = it->second; // the call may replace the registered handler
        handler();
        return;
    }
    // The insert succeeds only the first time, so each missing handler name is logged once per
    // animator.
    if (_unhandledReported.insert(event.function).second)
        GetEngine().GetLog().Warning(
            fmt::format("Animator on \"{}\": no handler for event \"{}\"", Object().Name(), event.function));
}

} // namespace engine
