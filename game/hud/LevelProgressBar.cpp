#include "game/hud/LevelProgressBar.h"

#include "engine/core/Engine.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/hud/CheckpointUI.h"

#include <algorithm>

namespace game {

float LevelProgressBar::PositionOf(float distance) const {
    const float height = _barRect ? _barRect->Size().y : 0.0f;
    const float fraction = _totalDistance > 0.0f ? std::clamp(distance / _totalDistance, 0.0f, 1.0f) : 1.0f;
    return height * (1.0f - fraction) - height * 0.5f;
}

void LevelProgressBar::Setup(float totalDistance, std::vector<float> checkpointDistances) {
    _barRect = GetComponent<engine::RectTransform>();
    _totalDistance = totalDistance;
    _checkpointDistances = std::move(checkpointDistances);
    _checkpoints.clear();
    _checkpointFilled.assign(_checkpointDistances.size(), false);
    if (fillerImage) fillerImage->SetFillAmount(0.0f);

    const float height = _barRect ? _barRect->Size().y : 0.0f;
    engine::Scene& scene = GetEngine().GetScene();
    for (size_t i = 0; i + 1 < _checkpointDistances.size(); ++i) {
        if (!checkPointIconPrefab) break;
        CheckpointUI& icon = scene.Instantiate(checkPointIconPrefab, &GetTransform());
        if (auto* rect = icon.GetComponent<engine::RectTransform>())
            rect->SetAnchoredPosition({0.0f, PositionOf(_checkpointDistances[i])});
        _checkpoints.push_back(&icon);
    }
    if (finishIcon) finishIcon->SetAnchoredPosition({finishIcon->AnchoredPosition().x, -height * 0.5f});
    // Drawn above the checkpoint icons.
    if (playerIcon) playerIcon->GetTransform().SetAsLastSibling();
}

void LevelProgressBar::UpdatePlayerPosition(float currentDistance) {
    const float distance = std::clamp(currentDistance, 0.0f, std::max(_totalDistance, 0.0f));
    if (playerIcon) playerIcon->SetAnchoredPosition({playerIcon->AnchoredPosition().x, PositionOf(distance)});
    if (metersText) metersText->SetText(engine::FormatFixed(distance, 1, GetEngine().GetCulture()) + " m");
    if (fillerImage) fillerImage->SetFillAmount(_totalDistance > 0.0f ? distance / _totalDistance : 1.0f);
    // A passed checkpoint stays filled, even if the train is later reported behind it.
    for (size_t i = 0; i < _checkpoints.size(); ++i) {
        if (_checkpointFilled[i] || distance < _checkpointDistances[i]) continue;
        _checkpoints[i]->Fill();
        _checkpointFilled[i] = true;
    }
}

} // namespace game
