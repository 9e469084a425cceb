#pragma once
// The world map: one page per world on a horizontal pager, the saved world centred once the
// first frame is over (the pager lays its pages out during that frame), and the index of
// every world the player pages to raised as onMapSelected.
#include "content/WorldConfig.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "game/menu/MapPreview.h"

#include <vector>

namespace engine {
class PagedScrollView;
class RectTransform;
} // namespace engine

namespace game {

class MapSelectorUI : public engine::Component {
  public:
    engine::RectTransform* mapsContainer = nullptr; // the pager's content
    engine::Prefab<MapPreview> mapPreviewPrefab;
    engine::PagedScrollView* scrollSnap = nullptr;
    engine::Event<int> onMapSelected; // the world whose page is now centred

    /// Builds a page per world (passed before startIndex, current at it, locked after),
    /// sets the pager up over them and goes to page startIndex at the end of this frame.
    void GenerateMapPreviews(const std::vector<content::WorldConfig>& mapConfigs, int startIndex);
    /// Goes to the page at the end of the current frame.
    void SelectMap(int index);

    const std::vector<MapPreview*>& Previews() const { return _previews; }

  private:
    engine::Routine GoToPageAtEndOfFrame(int index);

    std::vector<MapPreview*> _previews;
    bool _listening = false;
};

} // namespace game
