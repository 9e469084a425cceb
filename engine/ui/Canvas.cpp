#include "engine/ui/Canvas.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Whether a rect is a canvas, and of which kind, decides how big it is.
Canvas::Canvas() {
    RectTransform::LayoutChanged();
}

Canvas::~Canvas() {
    if (_registered) GetEngine().Ui().Unregister(*this);
    RectTransform::LayoutChanged();
}

void Canvas::SetRenderMode(CanvasRenderMode mode) {
    if (mode == _renderMode) return;
    _renderMode = mode;
    RectTransform::LayoutChanged();
}

void Canvas::OnEnable() {
    // A canvas is a rect like everything below it; made here when the builder left it out.
    if (!Rect()) Object().AddComponent<RectTransform>();
    GetEngine().Ui().Register(*this);
    _registered = true;
}

void Canvas::OnDisable() {
    GetEngine().Ui().Unregister(*this);
    _registered = false;
}

bool Canvas::IsRootCanvas() const {
    for (Transform* t = GetTransform().Parent(); t; t = t->Parent())
        if (t->Object().GetComponent<Canvas>()) return false;
    return true;
}

RectTransform* Canvas::Rect() const {
    return GetComponent<RectTransform>();
}

float Canvas::ComputeScaleFactor(glm::vec2 screen) const {
    if (!(screen.x > 0.0f && screen.y > 0.0f && _referenceResolution.x > 0.0f &&
          _referenceResolution.y > 0.0f))
        return 1.0f; // a minimised window has no size; keep the layout sane until it comes back
    if (_matchByAspect) return std::min(screen.x / _referenceResolution.x, screen.y / _referenceResolution.y);
    // Blending in log space makes 0.5 the geometric mean: halfway between the two matches.
    const float logWidth = std::log2(screen.x / _referenceResolution.x);
    const float logHeight = std::log2(screen.y / _referenceResolution.y);
    return std::exp2(logWidth + (logHeight - logWidth) * _match);
}

float Canvas::ScaleFactor() const {
    const Canvas* root = this;
    for (Transform* t = GetTransform().Parent(); t; t = t->Parent())
        if (const Canvas* c = t->Object().GetComponent<Canvas>()) root = c;
    if (!root->IsScreenSpace()) return 1.0f;
    root->Refresh();
    return root->_scaleFactor;
}

glm::vec2 Canvas::ScreenSize() const {
    return LayoutSize();
}

glm::vec2 Canvas::LayoutSize() const {
    if (!_refreshing) Refresh();
    return _size;
}

void Canvas::Refresh() const {
    if (_refreshing || !IsScreenSpace() || !IsRootCanvas()) return;
    if (RectTransform* rect = Rect()) RefreshWith(*rect);
}

void Canvas::RefreshWith(RectTransform& rect) const {
    const glm::vec2 screen = GetEngine().GetInput().ScreenSize();
    // Every layout query comes here: the logarithms only when the screen is new.
    if (!_scaledScreen || *_scaledScreen != screen) {
        _scaledScale = ComputeScaleFactor(screen);
        _scaledScreen = screen;
    }
    const float scale = _scaledScale;
    const glm::vec2 size = screen / scale;
    if (!_laidOut) {
        _laidOut = true;
        _scaleFactor = scale;
        _size = size;
        RectTransform::LayoutChanged();
    } else if (size != _size || scale != _scaleFactor) {
        _refreshing = true;
        rect.KeepAnchoredPositions([&] {
            _scaleFactor = scale;
            _size = size;
        });
        _refreshing = false;
    }
    Transform& t = GetTransform();
    const glm::vec3 position(rect.Pivot() * size * scale, 0.0f);
    if (t.LocalPosition() != position) t.SetLocalPosition(position);
    if (t.LocalRotation() != glm::quat(1.0f, 0.0f, 0.0f, 0.0f))
        t.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (t.LocalScale() != glm::vec3(scale)) t.SetLocalScale(glm::vec3(scale));
}

std::optional<glm::vec2> Canvas::WorldToScreenPoint(glm::vec3 world) const {
    if (IsScreenSpace()) return glm::vec2(world);
    if (!_worldToScreen) return std::nullopt;
    const glm::vec3 screen = _worldToScreen(world);
    if (!(screen.z > 0.0f)) return std::nullopt;
    return glm::vec2(screen);
}

} // namespace engine
