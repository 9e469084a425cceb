#pragma once
// A sprite drawn in its rect. The sprite is a name the front-end's asset registry resolves.
#include "engine/ui/Graphic.h"

#include <string>

namespace engine {

enum class ImageType {
    Simple, ///< the sprite stretched over the rect
    Sliced, ///< nine-slice: corners keep their size, edges and centre stretch
    Filled, ///< only the fill amount of the sprite is shown, see FillMethod
};

enum class FillMethod { Horizontal, Vertical, Radial360 };

/// Where the fill starts: Left/Right for horizontal, Bottom/Top for vertical; for radial fills
/// the side of the rect the sweep starts from.
enum class FillOrigin { Left, Right, Bottom, Top };

class Image : public Graphic {
  public:
    GraphicKind Kind() const override { return GraphicKind::Image; }

    const std::string& Sprite() const { return _sprite; }
    void SetSprite(std::string sprite) { _sprite = std::move(sprite); }

    ImageType Type() const { return _type; }
    void SetType(ImageType type) { _type = type; }
    FillMethod Method() const { return _fillMethod; }
    void SetFillMethod(FillMethod method) { _fillMethod = method; }
    FillOrigin Origin() const { return _fillOrigin; }
    void SetFillOrigin(FillOrigin origin) { _fillOrigin = origin; }
    /// Radial fills sweep clockwise unless told otherwise.
    bool FillClockwise() const { return _fillClockwise; }
    void SetFillClockwise(bool clockwise) { _fillClockwise = clockwise; }
    /// Shown part of a filled image, 0 (nothing) to 1 (all); other values are clamped.
    float FillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount);

    /// Draw the sprite at its own aspect ratio, fitted inside the rect.
    bool PreserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool preserve) { _preserveAspect = preserve; }

  private:
    std::string _sprite;
    ImageType _type = ImageType::Simple;
    FillMethod _fillMethod = FillMethod::Horizontal;
    FillOrigin _fillOrigin = FillOrigin::Left;
    bool _fillClockwise = true;
    float _fillAmount = 1.0f;
    bool _preserveAspect = false;
};

} // namespace engine
