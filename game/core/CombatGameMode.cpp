/*
 * Turns the counted mistakes into a grade and stars saved per level, and runs two delayed tutorial
 * hints. CalculateMistakes must run while the stored level number is still that of the level
 * played, because both the tutorial check and the stars key read it from the preferences. Each
 * hint has its own timer handle, so asking for a hint again restarts its wait.
 */
#include "game/core/CombatGameMode.h"

#include <string>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/routine/Wait.h"
#include "game/core/EventBus.h"
#include "game/core/GameInstance.h"
#include "game/core/LevelPrefs.h"

// The first bound that holds decides: 0 or 1 mistakes give Good, 2 or 3 Medium, 4 or 5 Bad, 6 and
// more Awful.
TattooBeatAccuracyAccuracy CombatGameMode::GradeOf(int mistakes) {
    if (mistakes < 2) return TattooBeatAccuracyAccuracy::Good;
    if (mistakes < 4) return TattooBeatAccuracyAccuracy::Medium;
    if (mistakes < 6) return TattooBeatAccuracyAccuracy::Bad;
    return TattooBeatAccuracyAccuracy::Awful;
}

void CombatGameMode::CalculateMistakes() {
    const int mistakes = GameInstance::IsTutorialLevel() ? 0 : m_mistakeCount;
    m_accuracy = GradeOf(mistakes);
    m_amountPhotoStars = StarsOf(m_accuracy);
    SaveAmountStars();
}

void CombatGameMode::SaveAmountStars() {
    const int level = engine::PlayerPrefs::GetInt(LevelPrefs::LEVEL_NUMBER_KEY, LevelPrefs::DEFAULT_LEVEL_NUMBER);
    // One key per level, the prefix followed by the number. Grading the same level again
    // overwrites its stars, even with fewer.
    engine::PlayerPrefs::SetInt(LevelPrefs::STARS_KEY_PREFIX + std::to_string(level), m_amountPhotoStars);
    engine::PlayerPrefs::Save();
}

void CombatGameMode::DisableTimerRoutine(engine::RoutineHandle& a_routine) {
    if (a_routine) StopCoroutine(a_routine);
    // The handle is the caller's own field, taken by reference; emptying it keeps a later call
    // from stopping the same timer again.
    a_routine = {};
}

void CombatGameMode::ShowTutorialInfinityLoop() {
    DisableTimerRoutine(m_timerTutorialHandCoroutine);
    m_timerTutorialHandCoroutine = StartCoroutine(InfinitySignTimer());
}

void CombatGameMode::DisableTutoriaInfinityLooplTimer() { DisableTimerRoutine(m_timerTutorialHandCoroutine); }

engine::Routine CombatGameMode::InfinitySignTimer() {
    co_await engine::Wait(m_awaitingTimeShowInfinitySign);
    EventBus::OnTooltipActivityChanged.Raise(TooltipSelectorType::InfinitySign, true);
}

void CombatGameMode::ShowTutorialSelectTatto() {
    DisableTimerRoutine(m_timerTutorialSelectTattooRoutine);
    m_timerTutorialSelectTattooRoutine = StartCoroutine(SelectTattooTimer());
}

void CombatGameMode::DisableTutorialShowSelectTattooTimer() { DisableTimerRoutine(m_timerTutorialSelectTattooRoutine); }

engine::Routine CombatGameMode::SelectTattooTimer() {
    co_await engine::Wait(m_awaitingTimeShowInfinitySign);
    // Looked up after the wait, since the controller may have gone in the meantime.
    if (TutorialController* t = tutorialController.get()) t->ShowSelectTattoStep();
}
