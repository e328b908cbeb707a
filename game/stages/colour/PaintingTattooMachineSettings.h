#pragma once
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/paint/SphereBrush.h"
#include "engine/scene3d/SpriteRenderer.h"

// Gives the painting brush and the machine's shadow the chosen ink.
class PaintingTattooMachineSettings : public engine::Component {
public:
    PaintingTattooMachineSettings() = default;
    PaintingTattooMachineSettings(const PaintingTattooMachineSettings& o) : engine::Component(o), _shadowImage(o._shadowImage) {}

    void Awake() override { _paintTool = GetComponent<engine::SphereBrush>(); }
    void OnEnable() override;
    void OnDisable() override;

    void ChangeInk(engine::Color colorInk);

    // Scene setting: the machine's shadow (its alpha is the shadow's own blink).
    engine::Ref<engine::SpriteRenderer> _shadowImage;

private:
    engine::Ref<engine::SphereBrush> _paintTool;
};
