/*
 * Lays the content's children out as pages one view wide and moves the content so that one page
 * fills the view. Start measures the pages and places the starting one. After that, button clicks
 * and finished drags both go through LerpToPage, which stores a target that Update eases towards
 * frame by frame. The list of page positions is shared by all of this, and while it is empty
 * paging does nothing.
 */
#include "game/catalog/TattooPacksScroller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/core/EventBus.h"

namespace {
void SetScale(engine::Transform* t, float s) { t->SetLocalScale({s, s, 1}); }
}  // namespace

// Order matters here: the positions need the page count, SetPage needs the positions, and the
// buttons read the current page that SetPage stores.
void TattooPacksScroller::Start() {
    _scrollRectComponent = gameObject()->GetComponent<engine::ui::ScrollRect>();
    _scrollRectRect = gameObject()->GetComponent<engine::ui::RectTransform>();
    if (engine::ui::ScrollRect* scroll = _scrollRectComponent.get()) _container = scroll->content;
    _pageCount = _container ? static_cast<int>(_container->gameObject()->childCount()) : 0;
    _lerp = false;
    SetPagePositions();
    SetPage(_startingPage);
    SetPageSelectionButtons();
    if (_nextItemButton) _nextItemButton->onClick.AddListener<&TattooPacksScroller::NextPage>(this);
    if (_previousItemButton) _previousItemButton->onClick.AddListener<&TattooPacksScroller::PreviousPage>(this);
}

void TattooPacksScroller::SetPagePositions() {
    _pagePositions.clear();
    engine::ui::RectTransform* container = _container.get();
    if (!_scrollRectRect || !container) return;
    // The width is cut to whole units, and it also becomes the upper limit for a drag that counts
    // as a swipe.
    const int width = static_cast<int>(_scrollRectRect->rect().width);
    _fastSwipeThresholdMaxLimit = width;
    const int total = _pageCount * width;
    container->SetSizeDelta({static_cast<float>(total), 0});
    container->SetAnchoredPosition({static_cast<float>(total / 2), 0});
    for (int i = 0; i < _pageCount; ++i) {
        auto* page = container->gameObject()->child(static_cast<size_t>(i))->GetComponent<engine::ui::RectTransform>();
        // Pages are placed around the content's centre, and the content moves the opposite way to
        // show one. With 3 pages of width 1000, x is -1000, 0 and 1000, so the stored content
        // positions are 1000, 0 and -1000.
        const int x = width / 2 - total / 2 + i * width;
        if (page) page->SetAnchoredPosition({static_cast<float>(x), 0});
        _pagePositions.push_back({static_cast<float>(-x), 0});
    }
}

void TattooPacksScroller::SetPage(int page) {
    if (_pagePositions.empty()) return;
    page = std::clamp(page, 0, _pageCount - 1);
    if (_container) _container->SetAnchoredPosition(_pagePositions[static_cast<size_t>(page)]);
    _currentPage = page;
}

void TattooPacksScroller::LerpToPage(int page) {
    if (_pagePositions.empty()) return;
    page = std::clamp(page, 0, _pageCount - 1);
    _lerpTo = _pagePositions[static_cast<size_t>(page)];
    _lerp = true;
    _currentPage = page;
    SetPageSelectionButtons();
}

// Hides a button by scaling it to 0 and leaves its object active. A button is set back to 1 just
// when its scale is 0, so another scale in progress is kept. With no pages both buttons are
// hidden.
void TattooPacksScroller::SetPageSelectionButtons() {
    auto show = [](const engine::Ref<engine::ui::Button>& button, bool visible) {
        if (!button) return;
        engine::Transform* t = button->transform();
        if (!visible) SetScale(t, 0);
        else if (t->localScale().x == 0) SetScale(t, 1);
    };
    show(_previousItemButton, _currentPage > 0);
    show(_nextItemButton, _currentPage < _pageCount - 1);
}

void TattooPacksScroller::Update() {
    if (!_lerp || !_container) return;
    const engine::Vector2 at = _container->anchoredPosition();
    // Capped at 1 so that a long frame lands on the target instead of overshooting it. At the
    // default rate of 10, a frame of 0.02 s covers a fifth of the remaining way.
    const float k = std::min(decelerationRate * engine::Time::deltaTime(), 1.0f);
    engine::Vector2 next{at.x + (_lerpTo.x - at.x) * k, at.y + (_lerpTo.y - at.y) * k};
    const float dx = next.x - _lerpTo.x, dy = next.y - _lerpTo.y;
    // The easing alone would never quite arrive, so within half a unit (0.25 squared) the content
    // jumps to the target and the scroll view's own velocity is cleared.
    if (dx * dx + dy * dy < 0.25f) {
        next = _lerpTo;
        _lerp = false;
        if (_scrollRectComponent) _scrollRectComponent->SetVelocity({0, 0});
    }
    _container->SetAnchoredPosition(next);
}

int TattooPacksScroller::NearestPage() const {
    if (!_container || _pagePositions.empty()) return _currentPage;
    const engine::Vector2 at = _container->anchoredPosition();
    int best = _currentPage;
    float bestDistance = INFINITY;
    for (size_t i = 0; i < _pagePositions.size(); ++i) {
        const float dx = _pagePositions[i].x - at.x, dy = _pagePositions[i].y - at.y;
        const float d = dx * dx + dy * dy;
        // The strict comparison lets the lower page win a tie.
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

void TattooPacksScroller::HideScrollTooltipOnce() {
    // The flag starts true and is never set again, so each scroller raises the event at most once.
    if (!_isScrollTooltipShowed) return;
    _isScrollTooltipShowed = false;
    EventBus::OnScrollTooltipHided.Raise();
}

void TattooPacksScroller::NextPage() {
    LerpToPage(_currentPage + 1);
    HideScrollTooltipOnce();
}

void TattooPacksScroller::PreviousPage() { LerpToPage(_currentPage - 1); }

void TattooPacksScroller::OnBeginDrag(engine::ui::PointerEventData&) {
    // Stops a running snap so that Update does not pull the content against the finger.
    _lerp = false;
    _dragging = false;
}

void TattooPacksScroller::OnDrag(engine::ui::PointerEventData&) {
    if (_dragging) return;
    // The first drag event after the beginning records the start time and position; later ones
    // leave them alone.
    _dragging = true;
    _timeStamp = engine::Time::unscaledTime();
    if (_container) _startPosition = _container->anchoredPosition();
    HideScrollTooltipOnce();
}

void TattooPacksScroller::OnEndDrag(engine::ui::PointerEventData&) {
    if (!_container) return;
    const float moved = _startPosition.x - _container->anchoredPosition().x;
    const float distance = std::fabs(moved);
    // A quick drag between the two distance limits turns one page; others settle on the nearest.
    // Moving the content from 1000 to 850 in 0.2 s gives moved = 150, so the next page comes. On
    // the last page the clamp in LerpToPage brings the same page back.
    if (engine::Time::unscaledTime() - _timeStamp < fastSwipeThresholdTime &&
        distance > static_cast<float>(fastSwipeThresholdDistance) &&
        distance < static_cast<float>(_fastSwipeThresholdMaxLimit)) {
        if (moved > 0) NextPage();
        else PreviousPage();
    } else {
        LerpToPage(NearestPage());
    }
    _dragging = false;
}
