/*
 * Maps a travelled distance onto a vertical bar and moves the train icon, label, fill and
 * checkpoint icons to match. Setup must come first: it finds the bar's rectangle, places the fixed
 * icons and clears the cached state. UpdatePlayerPosition then does the running work, returning
 * early when neither the distance nor the screen changed and otherwise using the measurements that
 * RefreshLayout keeps.
 */
#include "game/hud/LevelProgressBar.h"

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/hud/CheckpointUI.h"

#include <algorithm>
#include <cmath>

namespace game {

// Heights are measured from the bar's middle: with a height of 400 and a total of 1000, a distance
// of 250 gives 100 - 200 = -100. Distances past either end stay on the bar, and a total of zero or
// less puts everything at the top.
float LevelProgressBar::PositionOf(float distance) const {
    const float height = _barRect ? _barRect->Size().y : 0.0f;
    const float fraction = _totalDistance > 0.0f ? std::clamp(distance / _totalDistance, 0.0f, 1.0f) : 1.0f;
    return height * fraction - height * 0.5f;
}

void LevelProgressBar::Setup(float totalDistance, std::vector<float> checkpointDistances) {
    _barRect = GetComponent<engine::RectTransform>();
    _totalDistance = totalDistance;
    _checkpointDistances = std::move(checkpointDistances);
    _checkpoints.clear();
    _checkpointFilled.assign(_checkpointDistances.size(), false);
    // NaN equals nothing, itself included, so the first update after this cannot take the early
    // return or keep an old label.
    _shownDistance = std::numeric_limits<float>::quiet_NaN();
    _shownTenths = std::numeric_limits<double>::quiet_NaN();
    _laidOut = false;
    if (fillerImage) fillerImage->SetFillAmount(0.0f);

    const float height = _barRect ? _barRect->Size().y : 0.0f;
    engine::Scene& scene = GetEngine().GetScene();
    // The last distance is the finish, which has its own icon, so the loop stops one short.
    // Writing it as i + 1 also keeps an empty list from wrapping the unsigned size around.
    for (size_t i = 0; i + 1 < _checkpointDistances.size(); ++i) {
        if (!checkPointIconPrefab) break;
        CheckpointUI& icon = scene.Instantiate(checkPointIconPrefab, &GetTransform());
        if (auto* rect = icon.GetComponent<engine::RectTransform>())
            rect->SetAnchoredPosition({0.0f, PositionOf(_checkpointDistances[i])});
        // Index i here matches index i in the distances and the filled flags; those two lists are
        // one entry longer.
        _checkpoints.push_back(&icon);
    }
    if (finishIcon) finishIcon->SetAnchoredPosition({finishIcon->AnchoredPosition().x, height * 0.5f});
    // Drawn above the checkpoint icons.
    if (playerIcon) playerIcon->GetTransform().SetAsLastSibling();
}

void LevelProgressBar::RefreshLayout() {
    const glm::vec2 screen = GetEngine().GetInput().ScreenSize();
    // Without a bar rectangle this test fails and the layout is worked out on each call.
    if (_barRect && _laidOut && screen == _layoutScreen && _barRect->SizeDelta() == _layoutSizeDelta &&
        _barRect->AnchorMin() == _layoutAnchorMin && _barRect->AnchorMax() == _layoutAnchorMax)
        return;
    _height = _barRect ? _barRect->Size().y : 0.0f;
    // The gap between the two coordinates is the origin: a local y of 30 at an anchored y of -170
    // gives 200.
    if (playerIcon)
        _iconOriginY = playerIcon->GetTransform().LocalPosition().y - playerIcon->AnchoredPosition().y;
    _layoutScreen = screen;
    if (_barRect) {
        _layoutSizeDelta = _barRect->SizeDelta();
        _layoutAnchorMin = _barRect->AnchorMin();
        _layoutAnchorMax = _barRect->AnchorMax();
    }
    _laidOut = true;
}

void LevelProgressBar::UpdatePlayerPosition(float currentDistance) {
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow.
    const float distance = std::clamp(currentDistance, 0.0f, std::max(_totalDistance, 0.0f));
    const glm::vec2 screen = GetEngine().GetInput().ScreenSize();
    if (distance == _shownDistance && _laidOut && screen == _layoutScreen) return;
    RefreshLayout();
    _shownDistance = distance;
    if (playerIcon) {
        engine::Transform& icon = playerIcon->GetTransform();
        const glm::vec3 local = icon.LocalPosition();
        const float fraction =
            _totalDistance > 0.0f ? std::clamp(distance / _totalDistance, 0.0f, 1.0f) : 1.0f;
        // Same mapping as PositionOf, but from the cached height and shifted into local space, so
        // the bar is not measured again.
        const float y = _iconOriginY + _height * fraction - _height * 0.5f;
        if (local.y != y) icon.SetLocalPosition({local.x, y, local.z});
    }
    if (metersText) {
        // The label shows tenths of a metre, and the train moves a tenth in several frames:
        // while the distance stays well inside the tenth shown (far from where the rounding
        // turns) the label cannot change, and formatting it again is skipped.
        const engine::Culture& culture = GetEngine().GetCulture();
        const double tenths = static_cast<double>(distance) * 10.0;
        const double nearest = std::round(tenths);
        // A distance of 12.34 gives 123.4, which is 0.4 from 123 and counts as clear; 12.35 lies
        // at the turning point and is formatted afresh.
        const bool clear = std::abs(tenths - nearest) < 0.49;
        if (!(clear && nearest == _shownTenths && culture.decimalSeparator == _shownSeparator)) {
            metersText->SetText(engine::FormatFixed(distance, 1, culture) + " m");
            // Near a turning point no tenth is remembered, so the next changed distance formats
            // the label again.
            _shownTenths = clear ? nearest : std::numeric_limits<double>::quiet_NaN();
            _shownSeparator = culture.decimalSeparator;
        }
    }
    if (fillerImage) fillerImage->SetFillAmount(_totalDistance > 0.0f ? distance / _totalDistance : 1.0f);
    // A passed checkpoint stays filled, even if the train is later reported behind it.
    for (size_t i = 0; i < _checkpoints.size(); ++i) {
        if (_checkpointFilled[i] || distance < _checkpointDistances[i]) continue;
        _checkpoints[i]->Fill();
        _checkpointFilled[i] = true;
    }
}

} // namespace game
