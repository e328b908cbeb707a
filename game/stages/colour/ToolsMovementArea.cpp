#include "game/stages/colour/ToolsMovementArea.h"

#include "engine/core/Log.h"
#include "game/core/CombatGameMode.h"
#include "game/core/EventBus.h"

void ToolsMovementArea::OnEnable() {
    EventBus::OnToolsMovementAreaActiveChanged.Subscribe<&ToolsMovementArea::ChangeActivityImage>(this);
}

void ToolsMovementArea::OnDisable() {
    EventBus::OnToolsMovementAreaActiveChanged.Unsubscribe<&ToolsMovementArea::ChangeActivityImage>(this);
    _pressed = false;
    // The area closes with the paint step: its hesitation timer must not outlive it.
    if (CombatGameMode::Exist()) CombatGameMode::I()->DisableTutoriaInfinityLooplTimer();
}

bool ToolsMovementArea::imageOn() const {
    const engine::ui::Image* i = _assignMovementImage.get();
    return i && i->enabled();
}

void ToolsMovementArea::ChangeActivityImage(bool isActive) {
    if (engine::ui::Image* i = _assignMovementImage.get()) i->SetEnabled(isActive);
    engine::Log::Info("Painting drag area {}", isActive ? "on" : "off");
}

void ToolsMovementArea::OnPointerDown(engine::ui::PointerEventData&) {
    if (!isActiveAndEnabled() || !imageOn()) return;
    _pressed = true;
    EventBus::OnPaintingToolCanvasShowed.Raise();
    if (CombatGameMode::Exist()) CombatGameMode::I()->DisableTutoriaInfinityLooplTimer();
}

void ToolsMovementArea::OnPointerUp(engine::ui::PointerEventData&) {
    // Only a release of a press this area took: a release after the area closed starts nothing.
    if (!_pressed || !isActiveAndEnabled()) return;
    _pressed = false;
    EventBus::OnPaintingToolCanvasHided.Raise();
    if (CombatGameMode::Exist()) CombatGameMode::I()->ShowTutorialInfinityLoop();
}
