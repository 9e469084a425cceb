#pragma once
// The animation model: parameters by name (bools, floats, triggers) that the game sets and the
// front-end reads to pose a model, and clips with timed events that call back into the game,
// such as an attack's hit moment.
//
// Clips are states. A trigger starts the clip bound to it (by default the clip of the same
// name). Each late update, on scaled time unless told otherwise:
//   1. pending triggers that are bound to a clip are consumed and start that clip at time 0
//      (an action clip restarts; a looping clip that is already playing just continues);
//      a trigger bound to no clip stays set until ResetTrigger, for the front-end to read;
//   2. the current clip's time advances by the frame time × speed, unless the clip started
//      in this very update, and every event whose time was reached is called once. An
//      action clip that reaches its end returns to the default state.
// So an event at t fires in the first frame that ends at least t seconds of game time after
// the frame in which its clip started; with a time scale of 0 nothing advances or fires.
#include "engine/core/Component.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace engine {

struct AnimationEvent {
    float time = 0.0f;    ///< seconds from the clip's start
    std::string function; ///< name of the handler to call
};

struct AnimationClip {
    std::string name;
    float length = 1.0f; ///< seconds
    std::vector<AnimationEvent> events;
    bool loop = false;
};

class Animator : public Component {
  public:
    using Handler = std::function<void()>;

    float speed = 1.0f;        ///< multiplies the frame time
    bool unscaledTime = false; ///< run on real time (animations shown over a paused game)

    /// Adds (or replaces) a clip; a trigger of the same name starts it.
    void AddClip(std::string name, float length, std::vector<AnimationEvent> events = {}, bool loop = false);
    bool HasClip(std::string_view name) const;
    /// Binds a trigger to a clip of another name.
    void BindTrigger(std::string trigger, std::string clip);
    /// The state entered at start and after an action clip ends; empty means no clip.
    void SetDefaultState(std::string clip);

    /// The handler called for events of that name (replaces an earlier one).
    void SetEventHandler(std::string function, Handler handler);

    void SetBool(std::string_view name, bool value);
    /// False when never set.
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    /// 0 when never set.
    float GetFloat(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    /// The trigger is set and not yet consumed.
    bool GetTrigger(std::string_view name) const;

    /// Starts a clip at once (at a normalised time 0..1), as a trigger would.
    void Play(std::string_view clip, float normalizedTime = 0.0f);

    /// The current clip's name; empty when none plays.
    const std::string& CurrentState() const { return _state; }
    bool IsInState(std::string_view clip) const { return _state == clip; }
    /// Seconds into the current clip (within the current loop).
    float StateTime() const { return _stateTime; }
    /// StateTime over the clip's length; 0 with no clip.
    float NormalizedTime() const;

    void OnStart() override;
    void OnLateUpdate() override;

    const std::map<std::string, bool, std::less<>>& Bools() const { return _bools; }
    const std::map<std::string, float, std::less<>>& Floats() const { return _floats; }

  private:
    const AnimationClip* CurrentClip() const;
    void Enter(const AnimationClip* clip, float time);
    void Advance(float dt);
    void Fire(const AnimationEvent& event);

    bool* FindBool(std::string_view name) const;

    // What a frame's late update and the game's questions of the state read come first, on
    // the animator's first lines beside the component's own flags: a crowd's animators are
    // read every frame, and the maps below only when something is set or a clip starts.
    std::vector<std::string> _triggers; // set, in the order they were set
    std::string _state;
    const AnimationClip* _clip = nullptr; // the clip named _state (map nodes never move)
    // Its shape, copied when it starts (a clip changes only through AddClip, which starts it
    // again): a frame's advance reads the clip itself only when an event may be due.
    float _clipLength = 0.0f;
    bool _clipLoops = false;
    size_t _clipEvents = 0;
    float _stateTime = 0.0f;
    size_t _nextEvent = 0;      // index into the current clip's events (sorted by time)
    int64_t _enteredFrame = -1; // the frame in which the current clip started: no advance in it
    uint64_t _generation = 0;   // counts clip starts, so an event handler that starts a clip ends the advance
    std::map<std::string, AnimationClip, std::less<>> _clips;
    std::map<std::string, std::string, std::less<>> _triggerClips;
    std::map<std::string, Handler, std::less<>> _handlers;
    mutable std::map<std::string, bool, std::less<>> _bools;
    mutable std::pair<const std::string, bool>* _lastBool = nullptr; // map nodes never move
    std::map<std::string, float, std::less<>> _floats;
    std::unordered_set<std::string> _unhandledReported;
    std::string _defaultState;
};

} // namespace engine
