#pragma once
// The immediate-mode debug GUI pass: components add labels in OnGui, the front-end draws
// them over everything else. Rectangles are in screen pixels from the upper left.
#include <glm/vec4.hpp>
#include <string>
#include <vector>

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

struct GuiStyle {
    int fontSize = 14;
    glm::vec4 textColor{1.0f, 1.0f, 1.0f, 1.0f};
    TextAnchor alignment = TextAnchor::UpperLeft;
};

struct GuiRect {
    float x = 0, y = 0, width = 0, height = 0;
};

class GuiLayer {
  public:
    struct Label {
        GuiRect rect;
        std::string text;
        GuiStyle style;
    };

    void AddLabel(GuiRect rect, std::string text, const GuiStyle& style) {
        _labels.push_back({rect, std::move(text), style});
    }
    const std::vector<Label>& Labels() const { return _labels; }
    void Clear() { _labels.clear(); }

  private:
    std::vector<Label> _labels;
};

} // namespace engine
