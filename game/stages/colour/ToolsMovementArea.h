#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Image.h"

// The screen-covering drag area of the paint step: a press on it starts the painting control
// and stops the hesitation timer of the painting hint; a release stops the control and starts
// that timer again. It takes presses only while enabled and while its image is switched on.
class ToolsMovementArea : public engine::Component, public engine::ui::IPointerDownHandler, public engine::ui::IPointerUpHandler {
public:
    ToolsMovementArea() = default;
    ToolsMovementArea(const ToolsMovementArea& o) : engine::Component(o) {}

    void Awake() override { _assignMovementImage = GetComponent<engine::ui::Image>(); }
    void OnEnable() override;
    void OnDisable() override;

    void OnPointerDown(engine::ui::PointerEventData& e) override;
    void OnPointerUp(engine::ui::PointerEventData& e) override;

    void ChangeActivityImage(bool isActive);
    bool imageOn() const;

private:
    engine::Ref<engine::ui::Image> _assignMovementImage;
    bool _pressed = false;
};
