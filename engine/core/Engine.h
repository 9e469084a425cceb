#pragma once
// The engine: one object that owns the scene and every service. A test makes a fresh one;
// nothing in the engine is global.
//
// One call of Frame(realDelta) runs, in this order:
//   1. time advances (scaled delta = min(real, 1/3 s) × time scale)
//   2. fixed steps, 0..n of 0.02 s of scaled time each: OnStart for new components,
//      OnPhysicsStep, the physics step, then its trigger and contact callbacks
//   3. pointer routing of the UI model (clicks, drags, drops)
//   4. OnStart for components that have not started, then OnUpdate
//   5. routines whose wait is over
//   6. tweens
//   7. OnLateUpdate
//   8. audio update
//   9. render hand-off (OnGui, then the front-end's render callback), when a front-end is set
//  10. routines waiting for the end of the frame
//  11. deferred destroys
//  12. a deferred scene load
//  13. the per-frame input edges are cleared
#include "engine/core/Clock.h"
#include "engine/core/GuiLayer.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/text/Culture.h"

#include <functional>
#include <memory>

namespace engine {

class PhysicsWorld;
class TweenManager;
class UiSystem;
class AudioSystem;
class AssetRegistry;
class PrefsStore;

class Engine {
  public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// Runs one frame that took realDeltaSeconds of wall-clock time.
    void Frame(float realDeltaSeconds);

    Time& GetTime() { return _time; }
    Log& GetLog() { return _log; }
    Random& GetRandom() { return _random; }
    Input& GetInput() { return _input; }
    Clock& GetClock() { return _clock; }
    Culture& GetCulture() { return _culture; }
    RoutineScheduler& Routines() { return _routines; }
    Scene& GetScene() { return *_scene; }
    PhysicsWorld& Physics() { return *_physics; }
    TweenManager& Tweens() { return *_tweens; }
    UiSystem& Ui() { return *_ui; }
    AudioSystem& Audio() { return *_audio; }
    AssetRegistry& Assets() { return *_assets; }
    PrefsStore& Prefs() { return *_prefs; }

    /// Replaces the save store (the host opens the durable one; tests keep the in-memory one).
    void SetPrefs(std::unique_ptr<PrefsStore> prefs);

    /// The front-end's drawing step; with none set, no render hand-off or GUI pass happens.
    void SetRenderCallback(std::function<void(Engine&)> render) { _render = std::move(render); }
    /// Labels of the last GUI pass.
    const GuiLayer& Gui() const { return _gui; }
    /// Runs the OnGui pass even without a front-end (tests of debug labels).
    void SetGuiEnabled(bool enabled) { _guiEnabled = enabled; }

    /// Convenience for game code: the scene of this engine.
    void Destroy(GameObject& object) { _scene->Destroy(object); }

  private:
    Log _log;
    Time _time;
    Random _random;
    Input _input;
    Clock _clock;
    Culture _culture;
    GuiLayer _gui;
    RoutineScheduler _routines{_time, _log};
    std::unique_ptr<PrefsStore> _prefs;
    std::unique_ptr<PhysicsWorld> _physics;
    std::unique_ptr<TweenManager> _tweens;
    std::unique_ptr<UiSystem> _ui;
    std::unique_ptr<AudioSystem> _audio;
    std::unique_ptr<AssetRegistry> _assets;
    std::unique_ptr<Scene> _scene; // last: objects go before the services they use
    std::function<void(Engine&)> _render;
    bool _guiEnabled = false;
};

} // namespace engine
