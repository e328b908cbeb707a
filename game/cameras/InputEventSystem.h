#pragma once
#include <vector>

#include "engine/core/Component.h"

// The scene's input event system with its pointer and touch input module: while one exists, the
// primary touch is turned into pointer events on the interface widgets (engine::ui::EventSystem).
class InputEventSystem : public engine::Component {
public:
    InputEventSystem() = default;
    InputEventSystem(const InputEventSystem&) = default;
    ~InputEventSystem() override;

    void Awake() override;

    // The event systems that exist now (awoken and not yet destroyed), in creation order.
    static std::vector<InputEventSystem*> All();
};
