#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/paint/SphereBrush.h"
#include "game/stages/clean/CleanStage.h"
#include "game/stages/clean/InkDirt.h"
#include "game/stages/clean/InkSplat.h"

// What the clean stage adds to the game scene.
struct CleanStageObjects {
    engine::Ref<CleanStage> stage;
    engine::Ref<InkDirt> dirt;
};

// Adds the clean stage to the stage loader's stage-3 object ("CleanStage", inactive until the
// stage loader switches it on): `CleanStage` with its child 0 "CleanHand" (the gloved hand and
// its "Hide" wipe) holding the towel "CleanerTool"; and, in the scene, "InkDirt" on `workPlace`
// with the dirt layers "FirstDirt" and "SecondDirt" (hidden until painting ends).
CleanStageObjects InstallCleanStage(engine::GameObject& stageObject, engine::GameObject* workPlace);

// Gives the tattoo machine its ink splats: `InkSplat` on `machine`, stamping through a splat-shaped
// mask with `splatBrush` (kept off between stamps). Null arguments add nothing (logged).
InkSplat* InstallInkSplat(engine::GameObject* machine, engine::SphereBrush* splatBrush);
