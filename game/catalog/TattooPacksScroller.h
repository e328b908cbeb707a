#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

// The paged horizontal scroll view of the pack buttons: lays its content's children out as pages
// one view wide, snaps to a page after a drag (a short quick drag flips one page), and runs the
// next/previous buttons, each hidden where there is no page to go to.
class TattooPacksScroller : public engine::Component,
                            public engine::ui::IBeginDragHandler,
                            public engine::ui::IDragHandler,
                            public engine::ui::IEndDragHandler {
public:
    TattooPacksScroller() = default;
    TattooPacksScroller(const TattooPacksScroller& o)
        : engine::Component(o),
          fastSwipeThresholdTime(o.fastSwipeThresholdTime),
          fastSwipeThresholdDistance(o.fastSwipeThresholdDistance),
          decelerationRate(o.decelerationRate),
          _nextItemButton(o._nextItemButton),
          _previousItemButton(o._previousItemButton),
          _startingPage(o._startingPage) {}

    void Start() override;
    void Update() override;
    void OnBeginDrag(engine::ui::PointerEventData& e) override;
    void OnDrag(engine::ui::PointerEventData& e) override;
    void OnEndDrag(engine::ui::PointerEventData& e) override;

    void NextPage();
    void PreviousPage();

    int currentPage() const { return _currentPage; }
    int pageCount() const { return _pageCount; }
    bool snapping() const { return _lerp; }
    const std::vector<engine::Vector2>& pagePositions() const { return _pagePositions; }

    // Scene settings.
    float fastSwipeThresholdTime = 0.3f;
    int fastSwipeThresholdDistance = 100;
    float decelerationRate = 10;
    engine::Ref<engine::ui::Button> _nextItemButton, _previousItemButton;
    int _startingPage = 0;

private:
    void SetPagePositions();
    void SetPage(int page);
    void LerpToPage(int page);
    void SetPageSelectionButtons();
    int NearestPage() const;
    void HideScrollTooltipOnce();

    engine::Ref<engine::ui::ScrollRect> _scrollRectComponent;
    engine::Ref<engine::ui::RectTransform> _scrollRectRect, _container;
    int _pageCount = 0, _currentPage = 0;
    int _fastSwipeThresholdMaxLimit = 0;
    bool _lerp = false;
    engine::Vector2 _lerpTo;
    std::vector<engine::Vector2> _pagePositions;
    bool _dragging = false;
    float _timeStamp = 0;
    engine::Vector2 _startPosition;
    bool _isScrollTooltipShowed = true;
};
