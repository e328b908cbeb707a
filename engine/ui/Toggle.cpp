/*
 * Keeps the graphic's enabled flag equal to `_isOn`; clicks go through the notifying setter, which
 * updates both before listeners run.
 */
#include "engine/ui/Toggle.h"

namespace engine::ui {

void Toggle::SetIsOn(bool on) {
    if (on == _isOn) return;
    _isOn = on;
    Show();
    onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    _isOn = on;
    Show();
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) SetIsOn(!_isOn);
}

void Toggle::Start() { Show(); }

void Toggle::Show() {
    if (Graphic* g = graphic.get()) g->SetEnabled(_isOn);
}

}  // namespace engine::ui
