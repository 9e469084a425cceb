#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

void Time::BeginFrame(float realDeltaSeconds) {
    const float real = std::max(realDeltaSeconds, 0.0f);
    _unscaledDeltaTime = real;
    _unscaledTime += real;
    _deltaTime = std::min(real, MAX_DELTA) * _timeScale;
    _time += _deltaTime;
    _fixedAccumulator += _deltaTime;
    ++_frameCount;
}

bool Time::BeginFixedStep() {
    // A tiny tolerance so that 0.02 s frames take exactly one step despite rounding.
    if (_fixedAccumulator + 1e-7 < FIXED_DELTA) return false;
    _fixedAccumulator -= FIXED_DELTA;
    if (_fixedAccumulator < 0.0) _fixedAccumulator = 0.0;
    _inFixedStep = true;
    return true;
}

} // namespace engine
