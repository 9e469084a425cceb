#pragma once
// Game time. Scaled time drives movement, fixed steps, scaled routines and tweens; unscaled
// (real) time keeps running while the game is paused with a time scale of 0.
#include <cstdint>

namespace engine {

class Time {
  public:
    static constexpr float FIXED_DELTA = 0.02f;     ///< seconds of scaled time per physics step
    static constexpr float MAX_DELTA = 1.0f / 3.0f; ///< a frame never advances more than this

    /// Seconds of scaled time of this frame (capped); inside a physics step, the fixed step.
    float DeltaTime() const { return _inFixedStep ? FIXED_DELTA : _deltaTime; }
    /// Real seconds of this frame (not capped, not scaled).
    float UnscaledDeltaTime() const { return _unscaledDeltaTime; }
    float FixedDeltaTime() const { return FIXED_DELTA; }
    /// Seconds of scaled time since the engine started.
    float TimeSinceStart() const { return static_cast<float>(_time); }
    double TimeSinceStartPrecise() const { return _time; }
    /// Real seconds since the engine started.
    float UnscaledTimeSinceStart() const { return static_cast<float>(_unscaledTime); }
    double UnscaledTimeSinceStartPrecise() const { return _unscaledTime; }

    float TimeScale() const { return _timeScale; }
    /// Negative scales are treated as 0.
    void SetTimeScale(float scale) { _timeScale = scale < 0.0f ? 0.0f : scale; }

    int64_t FrameCount() const { return _frameCount; }
    bool InFixedStep() const { return _inFixedStep; }

    /// Frames per second the host should aim for; -1 means as fast as possible.
    int TargetFrameRate() const { return _targetFrameRate; }
    void SetTargetFrameRate(int fps) { _targetFrameRate = fps; }

    // Engine-internal: called by Engine::Frame.
    void BeginFrame(float realDeltaSeconds);
    /// Takes one fixed step from the accumulator when one is due.
    bool BeginFixedStep();
    void EndFixedStep() { _inFixedStep = false; }

  private:
    float _deltaTime = 0.0f;
    float _unscaledDeltaTime = 0.0f;
    double _time = 0.0;
    double _unscaledTime = 0.0;
    double _fixedAccumulator = 0.0;
    float _timeScale = 1.0f;
    int64_t _frameCount = 0;
    int _targetFrameRate = -1;
    bool _inFixedStep = false;
};

} // namespace engine
