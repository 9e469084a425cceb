#pragma once
// The two scale animations of the game: the pop on every change and the grow-in on every
// appearance. They run on scaled time with the tween service's default easing; callers may
// switch the returned animation to real time.
#include "engine/tween/TweenHandle.h"

namespace engine {
class Transform;
}

namespace game {

class UiAnimationUtils {
  public:
    UiAnimationUtils() = delete;

    static constexpr float POPUP_RETURN_SECONDS = 0.1f;

    /// Grows the uniform scale to startScale × scaleFactor over duration seconds, then goes
    /// back to startScale over 0.1 s. Returns the growing part.
    static engine::TweenHandle PopupAnimation(engine::Transform& transform, float startScale,
                                              float scaleFactor, float duration);
    /// Sets the scale to zero and grows it to localScale over duration seconds; a negative
    /// localScale means the transform's own x scale as it was before the call.
    static engine::TweenHandle FadeInScaleAnimation(engine::Transform& transform, float duration,
                                                    float localScale);
};

} // namespace game
