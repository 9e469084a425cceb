#include "content/TrainConfig.h"

#include <cmath>

namespace content {

float MergeDrillerPreset::GetDamage(int level) {
    // Single precision on purpose: the damage table the players know comes out of it.
    const float raw = 5.0f * std::pow(1.15f, static_cast<float>(level));
    return std::nearbyint(raw); // the default rounding mode rounds halves to even
}

} // namespace content
