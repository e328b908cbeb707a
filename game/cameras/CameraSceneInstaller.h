#pragma once
#include <array>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/scene3d/Camera.h"
#include "engine/scene3d/CameraBrain.h"
#include "engine/scene3d/Light.h"
#include "engine/scene3d/VirtualCamera.h"
#include "game/cameras/CameraSelector.h"
#include "game/cameras/EnvironmentController.h"
#include "game/cameras/LightSettingsController.h"
#include "game/cameras/Particles.h"

// Where the salon's pieces stand, in world space (metres, y up).
struct SalonLayout {
    // Where the visitor figure stands while the body areas are browsed (its origin, facing +z).
    // The area-selection camera moves within this place's frame, as the camera assets expect.
    engine::Vector3 visitorPlace{0, 0, 0};
    // The top of the work table, where the work model of the chosen area lies face up.
    engine::Vector3 workPlace{2.4f, 0.85f, 0.4f};
};

// What the installer built, for whoever wires the other stages to it.
struct SalonSceneObjects {
    engine::Ref<engine::Camera> mainCamera;
    engine::Ref<engine::CameraBrain> brain;
    engine::Ref<CameraSelector> selector;
    // In the order of CameraSelector::Type; [2] is the area-selection camera (its recomposition
    // stage starts disabled, as the area-selection controller switches it on).
    std::array<engine::Ref<engine::VirtualCamera>, CameraSelector::CAMERA_COUNT> virtualCameras;
    engine::Ref<engine::Camera> emotionsCamera;
    engine::Ref<EnvironmentController> environment;
    engine::Ref<engine::Light> roomLight;
    engine::Ref<LightSettingsController> lightSettings;
    engine::Ref<Particles> particles;
    // The parent under which the work model is created (at `workPlace`).
    engine::Ref<engine::GameObject> workPlace;
};

// Builds into the active scene (call it from the game scene's builder): the main camera tagged
// "MainCamera" with the camera brain, the fifteen virtual cameras with their recomposition, noise
// and feedback stages, the emotions camera (off), the camera selector; the reception and the
// tattoo room (simple meshes) with the environment controller, the room light with its
// presentation brightening, a sun light, the celebration effects at the work table, and the
// event-system creator. At start the reception shows through the room camera.
SalonSceneObjects InstallCamerasAndRoom(const SalonLayout& layout = {});
