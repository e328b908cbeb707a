#pragma once
#include "engine/core/Component.h"

// Makes sure the interface has exactly one input event system: when created it removes any
// existing one and makes a fresh "EventSystem" object that survives scene loads.
class EventSystemCreator : public engine::Component {
public:
    static constexpr const char* EVENT_SYSTEM_NAME = "EventSystem";

    EventSystemCreator() = default;
    EventSystemCreator(const EventSystemCreator&) = default;

    void Awake() override;
};
