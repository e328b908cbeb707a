#pragma once
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/scene3d/Camera.h"
#include "engine/scene3d/VirtualCamera.h"
#include "game/cameras/CameraSelectorType.h"

// Keeps exactly one of the fifteen virtual cameras enabled, on request through `OnCameraSetted`;
// switches the emotions camera on and off, and switches on the close-up of the work cameras for
// the large tattoos that need it.
class CameraSelector : public engine::Component {
public:
    using Type = CameraSelectorType;
    static constexpr int CAMERA_COUNT = 15;
    // Where the painting camera moves for the close-up, in its parent's space, and how fast.
    static constexpr float ZOOMED_PAINTING_CAMERA_X = 0.717f;
    static constexpr float ZOOMED_PAINTING_CAMERA_MOVE_DURATION = 0.5f;

    CameraSelector() = default;
    // A copy takes the settings; it has no current camera until its first request.
    CameraSelector(const CameraSelector& o)
        : engine::Component(o), _emotionsCamera(o._emotionsCamera), _virtualCameras(o._virtualCameras) {}

    void OnEnable() override;
    void OnDisable() override;

    // Handlers.
    void SetCamera(Type type);
    void EnableEmotionsCamera();
    void DisableEmotionsCamera();
    void IncereaseCamerasZoom(int packNumber, int tattooNumber, int tattooSkinTypeNumber);
    void EnableZoomOnCameras();

    // The tattoos that get the close-up: pack 4 numbers 9-16, packs 3 and 10 numbers 9-11.
    static bool NeedsZoomOnCameras(int packNumber, int tattooNumber);

    engine::VirtualCamera* currentCamera() const { return _currentCamera.get(); }

    // Scene settings: the camera on while the emotion bubble shows; the cameras in the order of `Type`.
    engine::Ref<engine::Camera> _emotionsCamera;
    std::array<engine::Ref<engine::VirtualCamera>, CAMERA_COUNT> _virtualCameras;

private:
    engine::VirtualCamera* CameraOf(Type type) const;

    engine::Ref<engine::VirtualCamera> _currentCamera;
};
