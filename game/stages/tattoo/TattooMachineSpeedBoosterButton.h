#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectTransform.h"

// The one-shot speed boost of the contour: shown when the contour ink is applied, one click per
// level speeds the machine up for the rest of the level.
class TattooMachineSpeedBoosterButton : public engine::Component, public engine::ui::IPointerClickHandler {
public:
    // The button's object name, for scripts.
    static constexpr const char* OBJECT_NAME = "TattooMachineSpeedBoosterButton";

    TattooMachineSpeedBoosterButton() = default;
    TattooMachineSpeedBoosterButton(const TattooMachineSpeedBoosterButton& o) : engine::Component(o) {}

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnPointerClick(engine::ui::PointerEventData& e) override;

    void Show();
    void Hide();
    void Click();

    bool activated() const { return _isActivated; }

private:
    engine::Ref<engine::ui::RectTransform> _rectTransform;
    bool _isActivated = false;
};
