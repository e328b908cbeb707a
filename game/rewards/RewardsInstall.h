#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/rewards/LevelProgressBar.h"
#include "game/rewards/StageProgressBar.h"

// What the progress bars add to the game scene.
struct ProgressBarObjects {
    engine::Ref<LevelProgressBar> levelBar;
    engine::Ref<StageProgressBar> stageBar;
};

// Adds the two progress bars to the top of the game scene's canvas: "LevelProgressBar" (one icon
// per work stage: sketch, tattoo, clean, with their check marks and the outline, all at scale 0
// until the stages show the bar) and "StageProgressBar" (scale 0, its filler "StageProgressFiller"
// empty). `counterSource` is the object under which the painted tattoo's change counters live
// (the tattoo stage); it may be null.
ProgressBarObjects InstallProgressBars(engine::GameObject& canvas, engine::GameObject* counterSource);
