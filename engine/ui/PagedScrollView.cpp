/*
 * Slides a content rect so that one of its pages sits at the view's centre. Setup collects the
 * pages and must run before paging or dragging has any effect, and again when the pages change,
 * since it keeps plain pointers to them. A drag moves the content directly; its release goes
 * through GoToPage, which jumps or starts a snap that OnUpdate advances. Jumps and finished snaps
 * end in Settle, which raises the event.
 */
#include "engine/ui/PagedScrollView.h"

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

float PagedScrollView::PageStep() const {
    if (_pageStep > 0.0f) return _pageStep;
    const RectTransform* view = GetComponent<RectTransform>();
    return view ? view->Size().x : 0.0f;
}

void PagedScrollView::Setup() {
    _pages.clear();
    _snapping = false;
    _reportedPage = -1;
    _currentPage = 0;
    if (!_content) {
        GetEngine().GetLog().Warning("PagedScrollView \"" + Object().Name() +
                                     "\" has no content to page through");
        return;
    }
    for (Transform* child : _content->GetTransform().Children())
        if (RectTransform* page = child->Object().GetComponent<RectTransform>();
            page && child->Object().ActiveSelf())
            _pages.push_back(page);
    // Done before the page sizes are read, because new anchors can resize the content and with it
    // any stretched page.
    _content->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    _content->SetPivot({0.5f, 0.5f});
    const float step = PageStep();
    for (size_t i = 0; i < _pages.size(); ++i) {
        RectTransform& page = *_pages[i];
        // Read before the anchors change: SetAnchors keeps the size delta, so a stretched page
        // would lose its size without the SetSize below.
        const glm::vec2 size = page.Size();
        page.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        page.SetSize(size);
        // The page's centre, not its pivot, goes to its slot.
        page.SetAnchoredPosition({static_cast<float>(i) * step + (page.Pivot().x - 0.5f) * size.x,
                                  (page.Pivot().y - 0.5f) * size.y});
    }
    _content->SetAnchoredPosition({0.0f, _content->AnchoredPosition().y});
}

float PagedScrollView::ContentX() const {
    return _content ? _content->AnchoredPosition().x : 0.0f;
}

void PagedScrollView::SetContentX(float x) {
    if (_content) _content->SetAnchoredPosition({x, _content->AnchoredPosition().y});
}

// With a step of 300, a content x of -400 gives 1.33 and so page 1. The step check keeps the
// division from zero.
int PagedScrollView::NearestPage() const {
    const float step = PageStep();
    if (_pages.empty() || step <= 0.0f) return 0;
    const int nearest = static_cast<int>(std::lround(-ContentX() / step));
    return std::clamp(nearest, 0, PageCount() - 1);
}

void PagedScrollView::GoToPage(int index, bool animate) {
    if (_pages.empty() || !_content) return;
    index = std::clamp(index, 0, PageCount() - 1);
    // The target counts as current at once, while the event waits until the content arrives.
    _currentPage = index;
    const float target = -static_cast<float>(index) * PageStep();
    if (!animate || _snapDuration <= 0.0f || ContentX() == target) {
        _snapping = false;
        SetContentX(target);
        Settle(index);
        return;
    }
    _snapping = true;
    // Starting from the present position lets a call during a snap redirect it without a jump.
    _snapFrom = ContentX();
    _snapTo = target;
    _snapElapsed = 0.0f;
}

// Dragging away and back to the same page reports nothing. The page is stored before the event is
// raised, so a handler that calls GoToPage compares against the new one.
void PagedScrollView::Settle(int page) {
    if (page == _reportedPage) return;
    const int previous = _reportedPage;
    _reportedPage = page;
    onPageCentred.Invoke(page, previous);
}

void PagedScrollView::OnUpdate() {
    if (!_snapping) return;
    _snapElapsed += GetEngine().GetTime().UnscaledDeltaTime();
    const float t = std::min(1.0f, _snapElapsed / _snapDuration);
    // Ease-out: at half the time, 1 - 0.5 × 0.5 = 0.75 of the way is done.
    const float eased = 1.0f - (1.0f - t) * (1.0f - t);
    SetContentX(_snapFrom + (_snapTo - _snapFrom) * eased);
    if (t >= 1.0f) {
        // Cleared before Settle, so a snap started by an event handler is not cancelled here.
        _snapping = false;
        Settle(_currentPage);
    }
}

void PagedScrollView::OnDisable() {
    // Hidden halfway through a snap: finish it at once so the pager never rests between pages.
    if (!_snapping) return;
    _snapping = false;
    SetContentX(_snapTo);
    Settle(_currentPage);
}

void PagedScrollView::OnBeginDrag(PointerEventData& /*data*/) {
    // Otherwise OnUpdate would keep pulling the content away from the pointer.
    _snapping = false;
}

void PagedScrollView::OnDrag(PointerEventData& data) {
    const RectTransform* view = GetComponent<RectTransform>();
    if (!view || _pages.empty()) return;
    // The pointer's move in the view's own units, whatever scales the canvas and the view.
    const auto now = view->ScreenToLocalPoint(data.position);
    const auto before = view->ScreenToLocalPoint(data.position - data.delta);
    if (!now || !before) return;
    // Three pages with a step of 300 keep x between -750 and 150.
    const float step = PageStep();
    // Half a page of slack past either end, no further.
    const float x = std::clamp(ContentX() + (now->x - before->x),
                               -(static_cast<float>(PageCount()) - 0.5f) * step, 0.5f * step);
    SetContentX(x);
    _currentPage = NearestPage();
}

void PagedScrollView::OnEndDrag(PointerEventData& /*data*/) {
    GoToPage(NearestPage(), true);
}

} // namespace engine
