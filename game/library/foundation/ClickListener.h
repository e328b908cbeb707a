/*
 * Turns a pointer click on its object into a signal for subscribers, ignoring the event's data.
 */
#pragma once
#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"
#include "game/library/foundation/Signal.h"

namespace ZelkoTools {

// Raises EventOnClick when its object is clicked.
class ClickListener : public engine::Component, public engine::ui::IPointerClickHandler {
public:
    ClickListener() = default;
    // EventOnClick is not copied, so a copy starts without the original's subscribers.
    ClickListener(const ClickListener& o) : engine::Component(o) {}
    Signal<> EventOnClick;
    void OnPointerClick(engine::ui::PointerEventData&) override { EventOnClick.Raise(); }
};

}  // namespace ZelkoTools
