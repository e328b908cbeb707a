#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/scene3d/Light.h"

// Brightens the room light for the finish presentation.
class LightSettingsController : public engine::Component {
public:
    static constexpr float PRESENTATION_INTENSITY = 0.93f;
    static constexpr float INTENSITY_DURATION = 5.0f;

    LightSettingsController() = default;
    LightSettingsController(const LightSettingsController&) = default;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Handler.
    void ChangeIntensity();

    // The light on the same object.
    engine::Ref<engine::Light> _light;
};
