#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/stages/tattoo/TattooMachine.h"
#include "game/stages/tattoo/TattooMachineSpeedBoosterButton.h"
#include "game/stages/tattoo/TattooStage.h"
#include "game/stages/tattoo/TimerForRotateTattooMachine.h"

// What the tattoo stage adds to the game scene.
struct TattooStageObjects {
    engine::Ref<TattooStage> stage;
    engine::Ref<TattooMachine> machine;
    engine::Ref<TimerForRotateTattooMachine> timer;
    engine::Ref<TattooMachineSpeedBoosterButton> booster;
};

// Adds the tattoo stage to the game scene, given the stage loader's stage-2 object
// ("TattooStage") and the work place the work model sits on (the tattoo is laid there too):
// - on the stage object: `TattooStage`;
// - under it: "TattooMachine" (path follower, `TattooMachine`; child 0 "Model" with the needles,
//   the contour brush "ContourBrush", the splat brush and the ink effects), waiting beside the
//   work place;
// - on the scene's "Canvas": the swipe timer "SwipeTimer" with the arrows "LeftArrow",
//   "RightArrow" and "UpArrow" (each with its "...FillingOutline"), the path progress bar
//   "ContourProgress", and the speed-boost button "TattooMachineSpeedBoosterButton" (hidden,
//   scale 0, until the contour ink is applied).
TattooStageObjects InstallTattooStage(engine::GameObject& stageObject, engine::GameObject* workPlace);
