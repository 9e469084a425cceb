#include "game/hud/RawImageMover.h"

#include "engine/core/Engine.h"
#include "engine/ui/RawImage.h"

#include <cmath>

namespace game {

void RawImageMover::OnUpdate() {
    if (!rawImage) return;
    const float delta = GetEngine().GetTime().DeltaTime();
    glm::vec4 uv = rawImage->UvRect();
    // Whole texture repeats look the same, so the offset wraps into 0..1 and keeps its
    // precision however long the screen stays open.
    uv.x = std::fmod(uv.x + moveSpeed.x * delta, 1.0f);
    uv.y = std::fmod(uv.y + moveSpeed.y * delta, 1.0f);
    rawImage->SetUvRect(uv);
}

} // namespace game
