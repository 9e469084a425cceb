#pragma once
// The tab bar at the bottom of the main menu and the selector picture that slides under the
// chosen tab.
#include "engine/core/Component.h"

namespace engine {
class RectTransform;
class Transform;
} // namespace engine

namespace game {

class BottomPanel : public engine::Component {
  public:
    static constexpr float SLIDE_SECONDS = 0.1f;
    static constexpr float EXPANDED_HEIGHT = 302.0f;
    static constexpr float COLLAPSED_HEIGHT = 160.0f;

    engine::RectTransform* panelRect = nullptr; // the bar
    engine::Transform* selectorImage = nullptr; // the sliding selector

    /// Slides the selector's world x to the tab's over SLIDE_SECONDS (real time); y and z stay.
    void SelectTab(engine::Transform& selectedTab);
    /// The bar's height becomes EXPANDED_HEIGHT or COLLAPSED_HEIGHT; its width stays.
    void Expand(bool expand);
};

} // namespace game
