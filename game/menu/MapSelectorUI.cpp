#include "game/menu/MapSelectorUI.h"

#include "engine/core/Engine.h"
#include "engine/ui/PagedScrollView.h"
#include "engine/ui/RectTransform.h"

namespace game {

void MapSelectorUI::GenerateMapPreviews(const std::vector<content::WorldConfig>& mapConfigs, int startIndex) {
    engine::Scene& scene = GetEngine().GetScene();
    _previews.clear();
    if (mapConfigs.empty() || !mapPreviewPrefab || !mapsContainer) return;
    for (size_t i = 0; i < mapConfigs.size(); ++i) {
        const int world = static_cast<int>(i);
        const MapPreview::MapState state = world < startIndex    ? MapPreview::MapState::Passed
                                           : world == startIndex ? MapPreview::MapState::Current
                                                                 : MapPreview::MapState::Locked;
        MapPreview& preview = scene.Instantiate(mapPreviewPrefab, &mapsContainer->GetTransform());
        preview.Setup(mapConfigs[i].worldIconPreview, state);
        preview.ShowWorld(mapConfigs[i], glm::vec4(mapConfigs[i].skyColor, 1.0f));
        _previews.push_back(&preview);
    }
    if (!scrollSnap) return;
    scrollSnap->Setup();
    SelectMap(startIndex);
    if (_listening) return;
    _listening = true;
    // The pager is part of this screen and dies with it: the listener cannot outlive this.
    scrollSnap->onPageCentred.AddListener([this](int page, int /*previous*/) { onMapSelected.Invoke(page); });
}

void MapSelectorUI::SelectMap(int index) {
    StartRoutine(GoToPageAtEndOfFrame(index));
}

engine::Routine MapSelectorUI::GoToPageAtEndOfFrame(int index) {
    co_await engine::EndOfFrame();
    // At once, not animated: the map opens on the saved world rather than travelling to it.
    if (scrollSnap) scrollSnap->GoToPage(index, false);
}

} // namespace game
