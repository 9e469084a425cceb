#pragma once
// A horizontal pager: pages side by side in a content rect that slides inside this view, one
// page centred at a time. Dragging slides the content with the pointer; releasing snaps it to
// the page nearest the centre with a short ease-out animation. The animation runs on real
// time, so the pager keeps working while the game is paused.
//
// The content must be a child of the view. Setup centres the content's anchors and pivot and
// puts page i's centre at i × PageStep from the content's pivot, so the content's anchored x
// is −i × PageStep while page i is centred.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/PointerHandlers.h"

#include <vector>

namespace engine {

class RectTransform;

class PagedScrollView : public Component, public BeginDragHandler, public DragHandler, public EndDragHandler {
  public:
    /// Raised when the pager comes to rest centred on a page other than the one it last
    /// reported: (page now centred, page reported before or −1 after Setup).
    Event<int, int> onPageCentred;

    RectTransform* Content() const { return _content; }
    void SetContent(RectTransform* content) { _content = content; }
    /// Distance between page centres, canvas units; 0 means the view's own width.
    float PageStep() const;
    void SetPageStep(float step) { _pageStep = step < 0.0f ? 0.0f : step; }
    /// Real seconds a snap to a page takes.
    float SnapDuration() const { return _snapDuration; }
    void SetSnapDuration(float seconds) { _snapDuration = seconds < 0.0f ? 0.0f : seconds; }

    /// Takes the content's active children (in child order) as the pages, lays them out and
    /// shows page 0 without reporting it.
    void Setup();
    int PageCount() const { return static_cast<int>(_pages.size()); }
    const std::vector<RectTransform*>& Pages() const { return _pages; }
    /// The page the pager rests on or is snapping to.
    int CurrentPage() const { return _currentPage; }
    bool IsSnapping() const { return _snapping; }
    /// Moves to page index (clamped to the pages there are), animated or at once.
    void GoToPage(int index, bool animate = true);

    void OnUpdate() override;
    void OnDisable() override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;

  private:
    float ContentX() const;
    void SetContentX(float x);
    int NearestPage() const;
    void Settle(int page);

    RectTransform* _content = nullptr;
    std::vector<RectTransform*> _pages;
    float _pageStep = 0.0f;
    float _snapDuration = 0.25f;
    int _currentPage = 0;
    int _reportedPage = -1;
    bool _snapping = false;
    float _snapFrom = 0.0f;
    float _snapTo = 0.0f;
    float _snapElapsed = 0.0f;
};

} // namespace engine
