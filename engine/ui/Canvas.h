#pragma once
// The root of a tree of UI elements. Every element below it has a RectTransform.
//
// Units. Layout is in canvas units. A screen-space canvas is 1080 units wide whatever the
// screen: its scale factor (screen pixels per canvas unit) is chosen so that the reference
// width fills the screen width, because in a portrait game the width is what the layout has
// to fit (three cards side by side, a tab bar across the bottom); a taller phone just gets
// more canvas height. `matchWidthOrHeight` blends towards matching the height instead
// (0 width, 1 height, blended logarithmically). `SetMatchByAspect(true)` picks the match from
// the screen's shape instead: the width on screens narrower than the reference, the height on
// wider ones, so the reference rectangle always fits whole and only the spare side grows.
//
// Render modes. A screen-space canvas drives its own Transform: it sits at the screen pixel of
// its pivot with a uniform scale of the scale factor, so the world coordinates of everything
// below it are screen pixels (origin lower left), and its rect is the whole screen. (It sets
// its local pose, so it belongs at the root of the scene.)
// ScreenSpaceCamera canvases are laid out and hit-tested exactly like overlay ones (the canvas
// fills the camera's view); the front-end may draw them at `PlaneDistance()` in front of the
// camera. A world-space canvas is placed in 3D by its Transform like any object; its rect is
// its RectTransform's size delta in local units, and pointer queries on it need a
// world-to-screen function (SetWorldCamera), since only a camera knows how the world is seen.
//
// A canvas below another canvas is not a root: it is laid out and drawn as part of the outer one.
// A canvas without a RectTransform gets one when it is enabled.
#include "engine/core/Component.h"

#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>

namespace engine {

class RectTransform;

enum class CanvasRenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

/// Maps a world point to the screen: x and y in pixels (origin lower left), z the distance in
/// front of the camera (0 or less: behind it).
using WorldToScreenFunction = std::function<glm::vec3(glm::vec3 world)>;

class Canvas : public Component {
  public:
    static constexpr glm::vec2 REFERENCE_RESOLUTION{1080.0f, 1920.0f};

    Canvas();
    ~Canvas() override;

    CanvasRenderMode RenderMode() const { return _renderMode; }
    void SetRenderMode(CanvasRenderMode mode);
    bool IsScreenSpace() const { return _renderMode != CanvasRenderMode::WorldSpace; }

    /// Canvases draw in increasing sort order; higher ones are on top and get the pointer first.
    int SortOrder() const { return _sortOrder; }
    void SetSortOrder(int order) { _sortOrder = order; }

    glm::vec2 ReferenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(glm::vec2 resolution) {
        _referenceResolution = resolution;
        _scaledScreen.reset();
    }
    /// 0 matches the reference width to the screen width, 1 the height; values between blend.
    float MatchWidthOrHeight() const { return _match; }
    void SetMatchWidthOrHeight(float match) {
        _match = match < 0.0f ? 0.0f : (match > 1.0f ? 1.0f : match);
        _scaledScreen.reset();
    }
    /// Matches whichever of width and height keeps the whole reference on the screen
    /// (overrides MatchWidthOrHeight while on).
    bool MatchByAspect() const { return _matchByAspect; }
    void SetMatchByAspect(bool byAspect) {
        _matchByAspect = byAspect;
        _scaledScreen.reset();
    }
    /// Distance from the camera of a ScreenSpaceCamera canvas, world units (for the front-end).
    float PlaneDistance() const { return _planeDistance; }
    void SetPlaneDistance(float distance) { _planeDistance = distance; }

    /// How the camera that shows this canvas maps world points to the screen. Needed for pointer
    /// queries on world-space canvases; screen-space canvases do not use it.
    void SetWorldCamera(WorldToScreenFunction worldToScreen) { _worldToScreen = std::move(worldToScreen); }
    const WorldToScreenFunction& WorldCamera() const { return _worldToScreen; }

    /// Screen pixels per canvas unit (a nested canvas answers for its root); 1 in world space.
    float ScaleFactor() const;
    /// Size of a screen-space canvas in canvas units (the screen divided by the scale factor).
    glm::vec2 ScreenSize() const;
    /// A canvas with no canvas above it.
    bool IsRootCanvas() const;
    RectTransform* Rect() const;

    /// Maps a world point of this canvas's tree to screen pixels; none when it cannot be seen
    /// (behind the camera, or a world-space canvas without a camera).
    std::optional<glm::vec2> WorldToScreenPoint(glm::vec3 world) const;

    /// Brings the scale factor, the rect and the Transform of a screen-space root canvas up to
    /// date with the screen size, keeping every element's anchored position. Called by the UI
    /// system every frame and by every layout query; cheap when nothing changed.
    void Refresh() const;
    /// True while Refresh re-lays the tree out (the rect reports the old size until then).
    bool IsRefreshing() const { return _refreshing; }
    /// The size the layout currently uses, canvas units.
    glm::vec2 LayoutSize() const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class RectTransform;
    float ComputeScaleFactor(glm::vec2 screen) const;
    /// Refresh() for this canvas's own rect, already at hand.
    void RefreshWith(RectTransform& rect) const;

    CanvasRenderMode _renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    int _sortOrder = 0;
    glm::vec2 _referenceResolution = REFERENCE_RESOLUTION;
    float _match = 0.0f;
    bool _matchByAspect = false;
    float _planeDistance = 100.0f;
    WorldToScreenFunction _worldToScreen;
    bool _registered = false;
    // Layout state of a screen-space root, refreshed lazily from the screen size.
    mutable bool _laidOut = false;
    mutable bool _refreshing = false;
    mutable float _scaleFactor = 1.0f;
    mutable glm::vec2 _size{0.0f, 0.0f};
    // The screen the scale factor was last worked out for (none after a change of how it is).
    mutable std::optional<glm::vec2> _scaledScreen;
    mutable float _scaledScale = 1.0f;
};

} // namespace engine
