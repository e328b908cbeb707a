#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/content/DesignData.h"
#include "game/stages/colour/PaintLayersCounter.h"
#include "game/stages/colour/PaintingTattooMachine.h"
#include "game/stages/colour/TattooOutlineSelector.h"
#include "game/stages/colour/ToolsMovementArea.h"

// What the colour step adds to the game scene.
struct ColourStepObjects {
    engine::Ref<PaintingTattooMachine> machine;  // its object stays inactive until the paint step
    engine::Ref<ToolsMovementArea> area;         // disabled until the paint step
    engine::Ref<PaintLayersCounter> layerCounter;
    engine::Ref<TattooOutlineSelector> outlineSelector;
};

// Adds the colour step to the game scene, given the scene's "Canvas" and the work place the work
// model and the tattoo lie on:
// - "PaintingTattooMachineFrame" at the work place (local Y = height above the skin) holding the
//   inactive "PaintingTattooMachine" (`PaintingTattooMachine`, `PaintingTattooMachineMovement`,
//   `PaintingTattooMachineCanvas`): child 0 "Model", child 1 "Control" (child 0 "Fill" with
//   "BackgroundFill" and "FillImage", child 1 "Shadow"), child 2 "Brush" (sphere brush,
//   continuous painter, `PaintingTattooMachineSettings`);
// - on the canvas: the drag area "ToolsMovementArea" (first child, so every other widget lies
//   above it; its image off until an ink is chosen) and the layer label "PaintLayersCounter";
// - "TattooOutlineSelector" with the area borders "TattooAreaBorders" on the work place, which is
//   also the outline's parent.
ColourStepObjects InstallColourStep(engine::GameObject& canvas, engine::GameObject* workPlace);

// Adds `TattooBeatAccuracy` to a tattoo template's root, its layers taken from the template's
// "Layers" (masks, counters, sketches, start positions), each counter's completion reported to the
// template's `Tattoo`. A tattoo template installer for TattooTemplates::Register.
void InstallColourLayers(engine::GameObject& root, const DesignData& design);
