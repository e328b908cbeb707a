/*
 * Fades the light on its own object to a fixed brightness when the light event arrives while the
 * component is enabled.
 */
#include "game/cameras/LightSettingsController.h"

#include "engine/scene3d/SceneTweens.h"
#include "game/core/EventBus.h"

void LightSettingsController::Awake() { _light = GetComponent<engine::Light>(); }

void LightSettingsController::OnEnable() {
    EventBus::OnLightIntensityChanged.Subscribe<&LightSettingsController::ChangeIntensity>(this);
}

void LightSettingsController::OnDisable() {
    EventBus::OnLightIntensityChanged.Unsubscribe<&LightSettingsController::ChangeIntensity>(this);
}

void LightSettingsController::ChangeIntensity() {
    // Looks the light up again in case Awake found none or the reference has since emptied.
    if (!_light) _light = GetComponent<engine::Light>();
    engine::SceneTweens::Intensity(_light.get(), PRESENTATION_INTENSITY, INTENSITY_DURATION);
}
