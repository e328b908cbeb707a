/*
 * Passes each newly chosen ink on to the brush on the same object and to the machine's shadow.
 */
#include "game/stages/colour/PaintingTattooMachineSettings.h"

#include "engine/core/Log.h"
#include "game/core/EventBus.h"

void PaintingTattooMachineSettings::OnEnable() {
    EventBus::OnToolInkChanged.Subscribe<&PaintingTattooMachineSettings::ChangeInk>(this);
}

void PaintingTattooMachineSettings::OnDisable() {
    EventBus::OnToolInkChanged.Unsubscribe<&PaintingTattooMachineSettings::ChangeInk>(this);
}

void PaintingTattooMachineSettings::ChangeInk(engine::Color colorInk) {
    if (engine::SphereBrush* b = _paintTool.get()) b->SetColor(colorInk);
    // The shadow keeps its own alpha, because the blink tween is driving it and a new ink must not
    // break into the fade.
    if (engine::SpriteRenderer* s = _shadowImage.get()) s->color = {colorInk.r, colorInk.g, colorInk.b, s->color.a};
    engine::Log::Info("Painting ink set to ({:.2f}, {:.2f}, {:.2f})", colorInk.r, colorInk.g, colorInk.b);
}
