#pragma once
// Easing curves: how a tween's progress in time maps to progress in value.
namespace engine {

enum class Ease {
    Linear,
    InQuad,
    OutQuad, ///< the default of every tween
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    OutBack, ///< overshoots by about 10 % before settling
};

/// Eased progress for time progress t in [0, 1]; 0 maps to 0 and 1 to 1. Values of t outside
/// [0, 1] are clamped. OutBack returns values above 1 on the way.
float Evaluate(Ease ease, float t);

} // namespace engine
