#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/ui/ScrollRect.h"
#include "game/screens/ScrollTooltip.h"

// On a scroll view: the first scroll made 1.25 s after it appeared hides the scroll hint.
class ScrollTooltipSwitch : public engine::Component {
public:
    ScrollTooltipSwitch() = default;
    ScrollTooltipSwitch(const ScrollTooltipSwitch& o) : engine::Component(o), _scrollTooltip(o._scrollTooltip) {}

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    bool isSubscribed() const { return _isSubscribed; }

    // The first value change after the wait: stop listening, hide the hint.
    void OnScrolled(engine::Vector2 value);

    engine::Ref<engine::ui::ScrollRect> _scrollRect;
    engine::Ref<ScrollTooltip> _scrollTooltip;

private:
    engine::Routine ListenLater();
    void StopListening();
    bool _isSubscribed = false;
};
