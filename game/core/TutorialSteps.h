#pragma once

// Steps of the guided first level, in the order the hand shows them.
enum class TutorialSteps : int {
    None = 0,
    ChoosePack = 1,
    ChooseTatto = 2,
    SelectTatto = 3,
    SelectBottle = 4,
    SelectCountourColor = 5,
};
