#pragma once
#include "engine/core/GameObject.h"

class TutorialController;

// Adds the guided first level's hand to the interface canvas `canvas`: "Tutorial" with
// `TutorialController` and the hidden "TutorialHand" (the picture "TutorialHandPicture" under it,
// its fingertip on the hand's position, tapping while shown; it takes no taps). The step records
// place the fingertip beside what each step asks for; the pack, tattoo and bottle steps get their
// parents at run time.
TutorialController* InstallTutorial(engine::GameObject& canvas);
