#pragma once
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "game/stages/colour/TattooBeatAccuracyAccuracy.h"
#include "game/core/TutorialController.h"
#include "game/library/foundation/AManager.h"

// The level's referee, one per game scene: counts the contour mistakes, grades them into an
// accuracy and photo stars, and runs the tutorial's two hesitation timers.
class CombatGameMode : public ZelkoTools::AManager<CombatGameMode> {
public:
    CombatGameMode() = default;
    CombatGameMode(const CombatGameMode& o)
        : AManager(o), tutorialController(o.tutorialController),
          m_awaitingTimeShowInfinitySign(o.m_awaitingTimeShowInfinitySign) {}

    // One more swipe window ran out.
    void IncreaseMistakeCount() { ++m_mistakeCount; }
    int mistakeCount() const { return m_mistakeCount; }
    TattooBeatAccuracyAccuracy accuracy() const { return m_accuracy; }
    int amountPhotoStars() const { return m_amountPhotoStars; }

    // Grades the level (the tutorial level counts as flawless) and stores its stars at once.
    void CalculateMistakes();

    // The accuracy grade of a mistake count, and its stars (3 minus the grade).
    static TattooBeatAccuracyAccuracy GradeOf(int mistakes);
    static int StarsOf(TattooBeatAccuracyAccuracy accuracy) { return 3 - static_cast<int>(accuracy); }

    // The infinity-sign hint, shown after the finger has left the painting alone for a while.
    void ShowTutorialInfinityLoop();
    void DisableTutoriaInfinityLooplTimer();
    // Levels 2 and 3: the hand points at the confirm button when the player hesitates.
    void ShowTutorialSelectTatto();
    void DisableTutorialShowSelectTattooTimer();

    // Scene settings.
    engine::Ref<TutorialController> tutorialController;
    float m_awaitingTimeShowInfinitySign = 5;

private:
    void SaveAmountStars();
    void DisableTimerRoutine(engine::RoutineHandle& a_routine);
    engine::Routine InfinitySignTimer();
    engine::Routine SelectTattooTimer();

    int m_mistakeCount = 0;
    TattooBeatAccuracyAccuracy m_accuracy = TattooBeatAccuracyAccuracy::Good;
    int m_amountPhotoStars = 0;
    engine::RoutineHandle m_timerTutorialHandCoroutine;
    engine::RoutineHandle m_timerTutorialSelectTattooRoutine;
};
