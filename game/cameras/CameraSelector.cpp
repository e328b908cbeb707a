/*
 * Cameras are switched here purely by events from the bus, each handler flipping enabled flags on
 * scene objects. The close-up works in two steps: a confirmed tattoo that needs it registers
 * EnableZoomOnCameras, and a later zoom event then runs that handler. For other tattoos the zoom
 * event finds no handler here.
 */
#include "game/cameras/CameraSelector.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/scene3d/CameraRecomposer.h"
#include "engine/tween/TransformTweens.h"
#include "game/core/EventBus.h"

void CameraSelector::OnEnable() {
    EventBus::OnCameraSetted.Subscribe<&CameraSelector::SetCamera>(this);
    EventBus::OnEmotionsCameraEnabled.Subscribe<&CameraSelector::EnableEmotionsCamera>(this);
    EventBus::OnEmotionsCameraDisabled.Subscribe<&CameraSelector::DisableEmotionsCamera>(this);
    EventBus::OnTattooNumberSetted.Subscribe<&CameraSelector::IncereaseCamerasZoom>(this);
}

void CameraSelector::OnDisable() {
    EventBus::OnCameraSetted.Unsubscribe<&CameraSelector::SetCamera>(this);
    EventBus::OnEmotionsCameraEnabled.Unsubscribe<&CameraSelector::EnableEmotionsCamera>(this);
    EventBus::OnEmotionsCameraDisabled.Unsubscribe<&CameraSelector::DisableEmotionsCamera>(this);
    EventBus::OnTattooNumberSetted.Unsubscribe<&CameraSelector::IncereaseCamerasZoom>(this);
    // IncereaseCamerasZoom makes this registration, not OnEnable, so after the selector is enabled
    // again a tattoo must be confirmed before the zoom event has an effect.
    EventBus::OnZoomOnCamerasEnabled.Unsubscribe<&CameraSelector::EnableZoomOnCameras>(this);
}

// Gives null both for a value outside the enum and for an empty slot; SetCamera tells the two
// apart only to word its warning.
engine::VirtualCamera* CameraSelector::CameraOf(Type type) const {
    const int index = static_cast<int>(type);
    if (index < 0 || index >= CAMERA_COUNT) return nullptr;
    return _virtualCameras[static_cast<size_t>(index)].get();
}

void CameraSelector::SetCamera(Type type) {
    engine::VirtualCamera* next = CameraOf(type);
    if (!next) {
        const int index = static_cast<int>(type);
        if (index < 0 || index >= CAMERA_COUNT)
            engine::Log::Warning("CameraSelector: there is no camera type {}; the live camera stays", index);
        else
            engine::Log::Warning("CameraSelector: the scene has no camera for {}; the live camera stays",
                                 EnumNames<CameraSelectorType>::names[static_cast<size_t>(index)]);
        return;
    }
    // The new camera goes on before the old one goes off, so there is no moment with neither
    // enabled. Asking for the live camera again leaves it on, because the check below skips the
    // switch-off.
    next->SetEnabled(true);
    engine::VirtualCamera* current = _currentCamera.get();
    if (current && current != next) current->SetEnabled(false);
    _currentCamera = next;
}

void CameraSelector::EnableEmotionsCamera() {
    if (engine::Camera* camera = _emotionsCamera.get()) camera->SetEnabled(true);
}

void CameraSelector::DisableEmotionsCamera() {
    if (engine::Camera* camera = _emotionsCamera.get()) camera->SetEnabled(false);
}

// For example, number 12 passes in pack 4 but not in pack 3, whose range ends at 11.
bool CameraSelector::NeedsZoomOnCameras(int packNumber, int tattooNumber) {
    if (packNumber == 4) return tattooNumber >= 9 && tattooNumber <= 16;
    if (packNumber == 3 || packNumber == 10) return tattooNumber >= 9 && tattooNumber <= 11;
    return false;
}

void CameraSelector::IncereaseCamerasZoom(int packNumber, int tattooNumber, int) {
    if (!NeedsZoomOnCameras(packNumber, tattooNumber)) return;
    // A second confirmation in the same level must not add a second registration: only one is
    // removed when the selector is disabled, and a leftover would call a dead selector.
    if (EventBus::OnZoomOnCamerasEnabled.CountOf<&CameraSelector::EnableZoomOnCameras>(this) > 0) return;
    EventBus::OnZoomOnCamerasEnabled.Subscribe<&CameraSelector::EnableZoomOnCameras>(this);
}

void CameraSelector::EnableZoomOnCameras() {
    // Slots without a camera, and cameras without a recomposition stage, are passed over.
    for (Type type : {Type::Work_Tattoo_Area, Type::Remote_Work_Area, Type::Painting})
        if (engine::VirtualCamera* camera = CameraOf(type))
            if (auto* recomposer = camera->GetComponent<engine::CameraRecomposer>()) recomposer->SetEnabled(true);
    if (engine::VirtualCamera* painting = CameraOf(Type::Painting))
        engine::TransformTweens::LocalMoveX(painting->transform(), ZOOMED_PAINTING_CAMERA_X,
                                            ZOOMED_PAINTING_CAMERA_MOVE_DURATION);
}
