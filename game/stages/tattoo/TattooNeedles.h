#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

// The needle motion shared by both machines: a quick endless up-and-down while working.
class TattooNeedles : public engine::Component {
public:
    TattooNeedles() = default;
    TattooNeedles(const TattooNeedles& o) : engine::Component(o), _needles(o._needles) {}

    void OnEnable() override;
    void OnDisable() override;
    void ChangeMovement(bool isActive);

    // Scene setting.
    engine::Ref<engine::Transform> _needles;
};
