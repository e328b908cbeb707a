#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/core/TutorialStep.h"
#include "game/core/TutorialSteps.h"

// Moves the pointing hand of the guided first level through its steps. The step only moves
// forward; the catalogue, ink-bar and painting code advance it.
class TutorialController : public engine::Component {
public:
    TutorialController() = default;
    TutorialController(const TutorialController&) = default;

    // Shows `a_step` when it is further than the current step; otherwise nothing.
    void MoveNextTutorialStep(TutorialSteps a_step);
    // Points the step at the first unlocked tattoo item under `a_transform`, then advances.
    void MoveNextTutorialStep(TutorialSteps a_step, engine::Transform* a_transform);
    // Hides the hand when `a_step` is the current step.
    void HideTutorialStep(TutorialSteps a_step);
    // Points the step at the first ink bottle under `a_transform`, without advancing.
    void SetParentToColorBottle(TutorialSteps a_step, engine::Transform* a_transform);

    TutorialSteps currentStep() const { return m_currentStep; }
    // Sets the step and shows it, used by the tap on a tattoo item ("step 2 or less -> SelectTatto").
    void ShowSelectTattoStep();

    // Scene settings.
    engine::Ref<engine::Transform> m_tutorialHand;
    std::vector<TutorialStep> m_tutorialStep;

    TutorialSteps m_currentStep = TutorialSteps::None;

private:
    void NextStage();
    TutorialStep* FindRecord(TutorialSteps step);
};
