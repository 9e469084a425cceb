#pragma once
// Tweens of the UI model: colours, alphas, fills, canvas-group alpha and rect placement. Each
// reaches the tween service through its component's engine and is tied to the component's
// object, so it dies with it and KillTarget on that object stops it. The fluent set-up of the
// returned handle works as usual:
//
//     UiTweens::Fade(background, 0.95f, 0.5f).SetRealTime();
#include "engine/tween/TweenHandle.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;

class UiTweens {
  public:
    UiTweens() = delete;

    /// Colour (r, g, b, a, each 0..1) of an image, raw image or text.
    static TweenHandle Color(Graphic& graphic, glm::vec4 to, float duration);
    /// Alpha alone of an image, raw image or text; r, g, b stay as they are.
    static TweenHandle Fade(Graphic& graphic, float toAlpha, float duration);
    /// Alpha of a canvas group (the whole subtree fades).
    static TweenHandle Fade(CanvasGroup& group, float toAlpha, float duration);
    /// Fill amount (0..1) of an image.
    static TweenHandle Fill(Image& image, float to, float duration);
    /// Anchored position, canvas units.
    static TweenHandle AnchoredPosition(RectTransform& rect, glm::vec2 to, float duration);
    /// Local scale of the element's transform (pops and grow-ins of UI elements).
    static TweenHandle Scale(RectTransform& rect, float to, float duration);
    static TweenHandle Scale(RectTransform& rect, glm::vec3 to, float duration);
};

} // namespace engine
