#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/scene3d/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"

// The painting control on the painting machine: on a press on the drag area it hides the
// painting hint, switches to the painting camera and, after a short fill, starts painting and
// dragging; on release it stops them. It blinks the machine's shadow meanwhile.
// Its object's child 0 is the machine model, child 1 the control: child 0 of that holds the
// background fill and the fill, child 1 the shadow.
class PaintingTattooMachineCanvas : public engine::Component {
public:
    PaintingTattooMachineCanvas() = default;
    PaintingTattooMachineCanvas(const PaintingTattooMachineCanvas& o) : engine::Component(o), _pressingTime(o._pressingTime) {}

    void Awake() override;
    void Start() override { ShadowBlinking(true); }
    void OnEnable() override;
    void OnDisable() override;

    void ShowSlider();
    void HideSlider();
    void ShadowBlinking(bool isEnable);

    engine::SpriteRenderer* shadow() const { return _shadowImage.get(); }
    bool blinking() const { return _blinking; }

    float _pressingTime = 0.001f;

private:
    engine::Ref<engine::GameObject> _toolModel;
    engine::Ref<engine::GameObject> _canvas;
    engine::Ref<engine::SpriteRenderer> _shadowImage;
    engine::Ref<engine::ui::Image> _backgroundFillImage;
    engine::Ref<engine::ui::Image> _fillImage;
    engine::Tween _tween;
    engine::Tween _fillTween;
    bool _blinking = false;
};
