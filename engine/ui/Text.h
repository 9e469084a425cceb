#pragma once
// A text label. Rich-text tags (<b>, <color=#rrggbb>, <size=n>) are kept in the string as
// they are; the front-end interprets them when rich text is on.
#include "engine/core/GuiLayer.h"
#include "engine/ui/Graphic.h"

#include <string>

namespace engine {

class Text : public Graphic {
  public:
    GraphicKind Kind() const override { return GraphicKind::Text; }

    const std::string& GetText() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }

    /// Canvas units.
    int FontSize() const { return _fontSize; }
    void SetFontSize(int size) { _fontSize = size < 0 ? 0 : size; }
    TextAnchor Alignment() const { return _alignment; }
    void SetAlignment(TextAnchor alignment) { _alignment = alignment; }
    bool Bold() const { return _bold; }
    void SetBold(bool bold) { _bold = bold; }
    bool RichText() const { return _richText; }
    void SetRichText(bool rich) { _richText = rich; }

  private:
    std::string _text;
    int _fontSize = 36;
    TextAnchor _alignment = TextAnchor::MiddleCenter;
    bool _bold = false;
    bool _richText = true;
};

} // namespace engine
