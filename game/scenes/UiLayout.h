#pragma once
// Laying out the screens of "GameScene" in the canvas's reference units: an element placed
// by one anchor point (anchors and pivot together), and one stretched over its parent; and
// the pictures and labels the screens put on them.
#include "engine/core/GuiLayer.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>

namespace engine {
class Button;
class Image;
class RectTransform;
class Scene;
class Text;
} // namespace engine

namespace game {

/// The smallest side of a control, in layout units: 44 CSS pixels on a small phone held
/// upright (390 pixels wide, where the 1080 units of the layout's width are 390 pixels).
inline constexpr float TOUCH_TARGET = 124.0f;

struct Layout {
    glm::vec2 anchor{0.5f, 0.5f}; // anchors and pivot together
    glm::vec2 position{0.0f};
    glm::vec2 size{100.0f};
};

engine::RectTransform& Element(engine::Scene& scene, const std::string& name, engine::RectTransform& parent,
                               const Layout& layout);
/// Stretched over the whole parent.
engine::RectTransform& FullScreen(engine::Scene& scene, const std::string& name,
                                  engine::RectTransform& parent);

/// The spacing grid of every screen, in canvas units: gaps and margins are multiples of it.
constexpr float GRID = 20.0f;
constexpr float GAP = 2.0f * GRID;    ///< between the rows of a panel
constexpr float MARGIN = 3.0f * GRID; ///< from a panel's edge to what it holds
/// Labels this large and larger (headings, buttons, counters) take the bold display face.
constexpr int DISPLAY_FONT_SIZE = 56;

/// The screens' shared colours: plain white, and the dark label on a green button.
inline const glm::vec4 WHITE(1.0f);
inline const glm::vec4 BUTTON_LABEL_COLOR(0.16f, 0.16f, 0.2f, 1.0f);

/// A picture on the element. It catches the pointer unless `raycast` is false, as a
/// button's face or a backdrop must and a decoration must not.
engine::Image& AddImage(engine::RectTransform& rect, const std::string& sprite,
                        glm::vec4 color = glm::vec4(1.0f), bool raycast = true);
/// A label on the element; labels never catch the pointer, so a press reaches the button
/// or cell beneath. From DISPLAY_FONT_SIZE up it is bold.
engine::Text& AddText(engine::RectTransform& rect, const std::string& text, int size,
                      glm::vec4 color = glm::vec4(1.0f),
                      engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);

struct LabelledButton {
    engine::Button& button;
    engine::Text& label;
};
/// A green button with a centred label.
LabelledButton AddButton(engine::Scene& scene, const std::string& name, engine::RectTransform& parent,
                         const Layout& layout, const std::string& label, int fontSize = 56);

} // namespace game
