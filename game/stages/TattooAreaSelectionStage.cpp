/*
 * Plays the opening of the stage as one coroutine that reaches the rest of the game through the
 * event bus. Adding up its waits, the room changes at 0.15, the hands crunch at 0.65, the next
 * camera is asked for at 1.65, browsing starts at 3.15 and the hands go off at 5.15.
 */
#include "game/stages/TattooAreaSelectionStage.h"

#include "engine/routine/Wait.h"
#include "game/core/EventBus.h"

TattooAreaSelectionStage::TattooAreaSelectionStage() : _crunchHands(engine::Animator::StringToHash("Crunch")) {}

TattooAreaSelectionStage::TattooAreaSelectionStage(const TattooAreaSelectionStage& o)
    : engine::Component(o), _hands(o._hands), _crunchHands(o._crunchHands) {}

void TattooAreaSelectionStage::Awake() {
    // Without hands or a child the animator stays null, and the coroutine skips the trigger but
    // keeps its timing.
    if (engine::GameObject* hands = _hands.get(); hands && hands->childCount() > 0)
        _handsAnimator = hands->child(0)->GetComponent<engine::Animator>();
}

void TattooAreaSelectionStage::Start() { StartCoroutine(StartStage()); }

engine::Routine TattooAreaSelectionStage::StartStage() {
    co_await engine::Wait(0.15);
    EventBus::OnEnvironmentStateChanged.Raise(EnvironmentControllerAction::ChangeRooms, true);
    EventBus::OnCameraSetted.Raise(CameraSelectorType::Tattoo_Room);
    co_await engine::Wait(0.5);
    if (engine::Animator* animator = _handsAnimator.get()) animator->SetTrigger(_crunchHands);
    co_await engine::Wait(1.0);
    EventBus::OnCameraSetted.Raise(CameraSelectorType::Before_Tattoo_Area_Selection);
    co_await engine::Wait(1.5);
    EventBus::OnSelectingTattooAreaStarted.Raise();
    co_await engine::Wait(2.0);
    if (engine::GameObject* hands = _hands.get()) hands->SetActive(false);
}
