#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/stages/sketch/SketchStage.h"
#include "game/stages/sketch/SketchStencil.h"

// What the sketch stage adds to the game scene.
struct SketchStageObjects {
    engine::Ref<SketchStage> stage;
    engine::Ref<SketchStencil> stencil;
};

// Adds the sketch stage to the stage loader's stage-1 object ("SketchStage", inactive until the
// stage loader switches it on): `SketchStage`, its child 0 "SketchContainer" (the stencil sheet
// "Stencil" and its "ToSkin"/"FromSkin" state machine) and child 1 "Hand" (a gloved hand that
// presses the stencil on and peels it off, "RemoveSketch"), both laid over `workPlace` (the
// work model's place on the table) and hidden until a tattoo is confirmed. `tattooStage` is
// the tattoo stage the sketch stage prepares.
SketchStageObjects InstallSketchStage(engine::GameObject& stageObject, engine::GameObject* workPlace,
                                      engine::Ref<TattooStage> tattooStage);
