#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

// An on/off switch: a click flips it; `graphic` (the check mark) shows while it is on.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    Toggle() = default;
    Toggle(const Toggle&) = default;

    bool isOn() const { return _isOn; }
    void SetIsOn(bool on);  // notifies the listeners when it changes
    void SetIsOnWithoutNotify(bool on);
    UiEvent<bool> onValueChanged;
    engine::Ref<Graphic> graphic;

    void OnPointerClick(PointerEventData& e) override;
    void Start() override;

private:
    void Show();
    bool _isOn = true;
};

}  // namespace engine::ui
