/*
 * Turns linear progress into eased progress with a stateless switch over closed formulas: the In
 * curves start slowly, the Out curves end slowly, and the InOut curves join two mirrored halves at
 * 0.5.
 */
#include "engine/tween/Ease.h"

#include <cmath>
#include <numbers>

namespace engine {

float Evaluate(Ease ease, float t) {
    // Both ends return exact values, so rounding in the sine and cosine cannot leave a tween a
    // hair off.
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    constexpr float HALF_PI = std::numbers::pi_v<float> * 0.5f;
    constexpr float PI = std::numbers::pi_v<float>;
    // The usual back overshoot: the curve peaks about 10 % past the target.
    constexpr float BACK = 1.70158f;
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return t * (2.0f - t);
    case Ease::InOutQuad:
        return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic: {
        const float u = 1.0f - t;
        return 1.0f - u * u * u;
    }
    case Ease::InOutCubic: {
        if (t < 0.5f) return 4.0f * t * t * t;
        const float u = 1.0f - t;
        return 1.0f - 4.0f * u * u * u;
    }
    case Ease::InSine:
        return 1.0f - std::cos(t * HALF_PI);
    case Ease::OutSine:
        return std::sin(t * HALF_PI);
    case Ease::InOutSine:
        return 0.5f * (1.0f - std::cos(t * PI));
    case Ease::OutBack: {
        const float u = t - 1.0f;
        // u runs from -1 to 0: t = 0.5 gives 1 + 0.25 * (1.70158 - 1.35079), about 1.088.
        return 1.0f + u * u * ((BACK + 1.0f) * u + BACK);
    }
    }
    return t;
}

} // namespace engine
