#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector2.h"
#include "game/core/TutorialSteps.h"

// Where and how the tutorial hand is shown for one step (scene data).
struct TutorialStep {
    engine::Ref<engine::Transform> stepParent;  // none: the hand keeps its current parent
    engine::Vector2 position;                   // local position under the parent
    float rotation = 0;                         // degrees about the screen's axis
    float scale = 1;                            // x and y; z stays 1
    TutorialSteps step = TutorialSteps::None;
};
