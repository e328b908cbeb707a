#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/ui/ScrollRect.h"

// Watches the ink bar's scroll view while enabled: 1.25 s after it is switched on, the first
// scroll hides the scroll hint (raises `OnScrollTooltipHided`).
class InkBarScrollSwitch : public engine::Component {
public:
    InkBarScrollSwitch() = default;
    InkBarScrollSwitch(const InkBarScrollSwitch& o) : engine::Component(o), _scrollRect(o._scrollRect) {}

    void OnEnable() override;
    void OnDisable() override;

    bool isSubscribed() const { return _listener != 0; }

    engine::Ref<engine::ui::ScrollRect> _scrollRect;

private:
    engine::Routine Listen();
    void Stop();
    int _listener = 0;
};
