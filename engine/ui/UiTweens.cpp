/*
 * Builds each tween from a getter, a setter, an end value and a duration, and gives it to the
 * tween manager of the component's own engine. The lambdas hold plain references to the component,
 * which is why the tweens are targeted at its object and must not outlive it.
 */
#include "engine/ui/UiTweens.h"

#include "engine/core/Engine.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
TweenManager& TweensOf(const Component& c) {
    return c.GetEngine().Tweens();
}
} // namespace

TweenHandle UiTweens::Color(Graphic& graphic, glm::vec4 to, float duration) {
    return TweensOf(graphic)
        .Vec4To([&graphic] { return graphic.Color(); }, [&graphic](glm::vec4 c) { graphic.SetColor(c); }, to,
                duration)
        .SetTarget(graphic.Object());
}

TweenHandle UiTweens::Fade(Graphic& graphic, float toAlpha, float duration) {
    return TweensOf(graphic)
        .FloatTo([&graphic] { return graphic.Alpha(); }, [&graphic](float a) { graphic.SetAlpha(a); },
                 toAlpha, duration)
        .SetTarget(graphic.Object());
}

TweenHandle UiTweens::Fade(CanvasGroup& group, float toAlpha, float duration) {
    return TweensOf(group)
        .FloatTo([&group] { return group.Alpha(); }, [&group](float a) { group.SetAlpha(a); }, toAlpha,
                 duration)
        .SetTarget(group.Object());
}

TweenHandle UiTweens::Fill(Image& image, float to, float duration) {
    return TweensOf(image)
        .FloatTo([&image] { return image.FillAmount(); }, [&image](float f) { image.SetFillAmount(f); }, to,
                 duration)
        .SetTarget(image.Object());
}

TweenHandle UiTweens::AnchoredPosition(RectTransform& rect, glm::vec2 to, float duration) {
    // Travels as a vec3 with z fixed at 0, and the setter drops z again. Going through the
    // anchored position keeps the motion relative to the anchors, even if the parent is resized
    // while it runs.
    return TweensOf(rect)
        .Vec3To([&rect] { return glm::vec3(rect.AnchoredPosition(), 0.0f); },
                [&rect](glm::vec3 p) { rect.SetAnchoredPosition(glm::vec2(p.x, p.y)); }, glm::vec3(to, 0.0f),
                duration)
        .SetTarget(rect.Object());
}

TweenHandle UiTweens::Scale(RectTransform& rect, float to, float duration) {
    // Works on the Transform's scale, so the element grows about its pivot while its size delta
    // and layout size stay the same.
    return TweensOf(rect).Scale(rect.Object().GetTransform(), to, duration);
}

TweenHandle UiTweens::Scale(RectTransform& rect, glm::vec3 to, float duration) {
    return TweensOf(rect).Scale(rect.Object().GetTransform(), to, duration);
}

} // namespace engine
