#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/scene3d/Material.h"
#include "engine/tween/Tween.h"

// The surplus ink left on the skin after painting: two dirt layers that fade in when painting
// ends and fade out one after the other while the skin is wiped.
class InkDirt : public engine::Component {
public:
    static constexpr float SHOWN_ALPHA = 0.7f;

    InkDirt() = default;
    InkDirt(const InkDirt& o)
        : engine::Component(o), _dirtParent(o._dirtParent), _firstDirt(o._firstDirt), _secondDirt(o._secondDirt) {}

    void OnEnable() override;
    void OnDisable() override;

    // Handlers.
    void ShowDirt();
    void HideDirtPart(int dirtNumber);

    // The dirt layers' current opacity (0 when a layer is missing).
    float FirstAlpha() const;
    float SecondAlpha() const;

    // Scene settings.
    engine::Ref<engine::GameObject> _dirtParent, _firstDirt, _secondDirt;

private:
    static engine::Material* MaterialOf(engine::GameObject* dirt);

    engine::Material* _firstDirtMaterial = nullptr;
    engine::Material* _secondDirtMaterial = nullptr;
    engine::Tween _firstTween, _secondTween;
};
