/*
 * Pairs clicks with a countdown that Update runs down each frame; a further click while it is
 * still positive raises the signal.
 */
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Time.h"
#include "engine/ui/EventHandlers.h"
#include "game/library/foundation/Signal.h"

namespace ZelkoTools {

// Raises EventDoubleClick for two clicks within ClickDelay seconds of each other.
class DoubleClickListener : public engine::Component, public engine::ui::IPointerClickHandler {
public:
    DoubleClickListener() = default;
    // Only the delay is copied; subscribers, countdown and click count start afresh.
    DoubleClickListener(const DoubleClickListener& o) : engine::Component(o), ClickDelay(o.ClickDelay) {}

    Signal<> EventDoubleClick;
    float ClickDelay = 0.5f;
    float ClickDelayRemained = 0;
    int ClickCount = 0;

    void Update() override {
        if (ClickDelayRemained > 0) ClickDelayRemained -= engine::Time::deltaTime();
    }
    void OnPointerClick(engine::ui::PointerEventData&) override { Click(); }
    void Click() {
        ++ClickCount;
        // The countdown decides, not the count alone: a late click leaves the count above 1 and
        // simply restarts the wait.
        if (ClickCount > 1 && ClickDelayRemained > 0) {
            EventDoubleClick.Raise();
            // Ending the pair here makes a third quick click start a new one.
            ClickDelayRemained = -1;
            ClickCount = 0;
        } else {
            ClickDelayRemained = ClickDelay;
        }
    }
};

}  // namespace ZelkoTools
