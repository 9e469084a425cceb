/*
 * Builds the services around one engine reference and drives them through each frame. Fixed steps
 * may run several times or not at all per call, while updates, routines and tweens run once.
 * Destroys and scene loads are flushed after those hooks.
 */
#include "engine/core/Engine.h"

#include "engine/audio/AudioSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/AssetRegistry.h"
#include "engine/save/PrefsStore.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UiSystem.h"

namespace engine {

// Services receive the engine half built: a constructor that called GetScene() here would
// dereference a null pointer.
Engine::Engine()
    : _prefs(std::make_unique<MemoryPrefsStore>()), _physics(std::make_unique<PhysicsWorld>(*this)),
      _tweens(std::make_unique<TweenManager>(*this)), _ui(std::make_unique<UiSystem>(*this)),
      _audio(std::make_unique<AudioSystem>(*this)), _assets(std::make_unique<AssetRegistry>(&_log)),
      _scene(std::make_unique<Scene>(*this)) {}

Engine::~Engine() {
    // Objects first, while the services they unregister from still exist.
    _scene.reset();
}

void Engine::SetPrefs(std::unique_ptr<PrefsStore> prefs) {
    _prefs = std::move(prefs);
}

void Engine::Frame(float realDeltaSeconds) {
    _time.BeginFrame(realDeltaSeconds);

    while (_time.BeginFixedStep()) {
        _scene->RunPendingStarts();
        _scene->CallHook(HOOK_PHYSICS_STEP);
        _physics->Step(Time::FIXED_DELTA);
        _physics->DispatchCallbacks();
        _time.EndFixedStep();
    }

    _ui->ProcessPointer();

    // Catches components queued since the last fixed step, or all of them when no step ran.
    _scene->RunPendingStarts();
    _scene->CallHook(HOOK_UPDATE);
    _routines.ResumeFrame();
    _tweens->Update(_time.DeltaTime(), _time.UnscaledDeltaTime());
    _scene->CallHook(HOOK_LATE_UPDATE);
    _audio->Update();

    if (_render || _guiEnabled) {
        _gui.Clear();
        _scene->CallGui(_gui);
        if (_render) _render(*this);
    }

    _routines.ResumeEndOfFrame();
    _scene->FlushDestroys();
    _scene->FlushSceneLoad();
    // Cleared last, so every hook and routine above sees the same key and pointer edges.
    _input.EndFrame();
}

} // namespace engine
