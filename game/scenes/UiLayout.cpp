#include "game/scenes/UiLayout.h"

#include "engine/ui/RectTransform.h"

namespace game {

engine::RectTransform& Element(engine::Scene& scene, const std::string& name, engine::RectTransform& parent,
                               const Layout& layout) {
    auto& rect = engine::RectTransform::Create(scene, name, parent);
    rect.SetAnchors(layout.anchor, layout.anchor);
    rect.SetPivot(layout.anchor);
    rect.SetSizeDelta(layout.size);
    rect.SetAnchoredPosition(layout.position);
    return rect;
}

engine::RectTransform& FullScreen(engine::Scene& scene, const std::string& name,
                                  engine::RectTransform& parent) {
    auto& rect = engine::RectTransform::Create(scene, name, parent);
    rect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect.SetSizeDelta({0.0f, 0.0f});
    rect.SetAnchoredPosition({0.0f, 0.0f});
    return rect;
}

} // namespace game
