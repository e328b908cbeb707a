#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/stages/SelectionTattooAreaCameraController.h"
#include "game/stages/TattooAreaSelectionStage.h"
#include "game/stages/TattooAreaSelector.h"
#include "game/stages/VisitorBodyPartForTattooSelector.h"

// What the area selection adds to the game scene.
struct TattooAreaSelectionObjects {
    engine::Ref<TattooAreaSelectionStage> stage;
    engine::Ref<SelectionTattooAreaCameraController> cameraController;
    engine::Ref<TattooAreaSelector> areaSelector;
};

// Adds the area selection to the game scene, given the stage loader's stage-0 object
// ("TattooAreaSelectionStage", inactive until the stage loader switches it on):
// - on the stage object: `TattooAreaSelectionStage` and its hands ("Hands", whose first child
//   "Model" carries the "Crunch" state machine);
// - in the stage object's scene, active from the start so that it hears the visitor announce
//   itself: "Tattoo_Area_Selection_Camera" with its VirtualCamera (left disabled: the camera
//   selector enables it for `Tattoo_Area_Selection`), its recomposition stage and
//   `SelectionTattooAreaCameraController`; the browsing buttons, counter and area frame go on the
//   scene's "Canvas" (or a canvas of their own when the scene has none);
// - the work place "TattooAreaSelector" with its skin layers "VisibleSkin" and "SkinForTattoo"
//   and the work model's parent "TattooAreaParent".
// Call it while building the scene, after the stage loader's objects exist.
TattooAreaSelectionObjects InstallTattooAreaSelectionStage(engine::GameObject& stageObject);

// Adds `VisitorBodyPartForTattooSelector` to a visitor (a template root or an instance), taking its
// attachment points from the visitor's figure when it has one.
VisitorBodyPartForTattooSelector* InstallVisitorBodyPartForTattooSelector(engine::GameObject& visitorRoot);
