#include "engine/ui/Image.h"

#include <cmath>

namespace engine {

void Image::SetFillAmount(float amount) {
    // NaN would survive a clamp and leave the bar undrawable; treat it as empty.
    _fillAmount = std::isnan(amount) ? 0.0f : (amount < 0.0f ? 0.0f : (amount > 1.0f ? 1.0f : amount));
}

} // namespace engine
