/*
 * Builds screen elements in layers: Element and FullScreen make a placed rectangle, AddImage and
 * AddText put a component on its object, and AddButton combines them into a pressable face with a
 * label.
 */
#include "game/scenes/UiLayout.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {

engine::RectTransform& Element(engine::Scene& scene, const std::string& name, engine::RectTransform& parent,
                               const Layout& layout) {
    auto& rect = engine::RectTransform::Create(scene, name, parent);
    // With one point for both anchors and the pivot, size is absolute: anchor x 1 and position x
    // -60 put the right edge 60 units inside the parent's.
    rect.SetLayout(layout.anchor, layout.anchor, layout.anchor, layout.size, layout.position);
    return rect;
}

engine::RectTransform& FullScreen(engine::Scene& scene, const std::string& name,
                                  engine::RectTransform& parent) {
    auto& rect = engine::RectTransform::Create(scene, name, parent);
    // The anchors span the parent and the size adds nothing to that, so the element follows the
    // parent's size.
    rect.SetLayout({0.0f, 0.0f}, {1.0f, 1.0f}, rect.Pivot(), {0.0f, 0.0f}, {0.0f, 0.0f});
    return rect;
}

engine::Image& AddImage(engine::RectTransform& rect, const std::string& sprite, glm::vec4 color,
                        bool raycast) {
    auto& image = rect.Object().AddComponent<engine::Image>();
    image.SetSprite(sprite);
    image.SetColor(color);
    image.SetRaycastTarget(raycast);
    return image;
}

engine::Text& AddText(engine::RectTransform& rect, const std::string& text, int size, glm::vec4 color,
                      engine::TextAnchor alignment) {
    auto& label = rect.Object().AddComponent<engine::Text>();
    label.SetText(text);
    label.SetFontSize(size);
    label.SetColor(color);
    label.SetAlignment(alignment);
    label.SetBold(size >= DISPLAY_FONT_SIZE);
    label.SetRaycastTarget(false);
    return label;
}

LabelledButton AddButton(engine::Scene& scene, const std::string& name, engine::RectTransform& parent,
                         const Layout& layout, const std::string& label, int fontSize) {
    engine::RectTransform& rect = Element(scene, name, parent, layout);
    // Slicing keeps the sprite's corners unstretched at any button size.
    AddImage(rect, "button").SetType(engine::ImageType::Sliced);
    // The label is a child filling the button, so it stays centred on the face.
    engine::Text& text = AddText(FullScreen(scene, "Label", rect), label, fontSize, BUTTON_LABEL_COLOR);
    return {rect.Object().AddComponent<engine::Button>(), text};
}

} // namespace game
