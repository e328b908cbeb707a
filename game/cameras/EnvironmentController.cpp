/*
 * Rooms are swapped by toggling whole objects when the environment event arrives. ChangeRooms acts
 * only with `active` true and cannot be undone through this handler; TattooRoom simply follows the
 * flag.
 */
#include "game/cameras/EnvironmentController.h"

#include "engine/routine/Wait.h"
#include "game/core/EventBus.h"

namespace {
// An empty scene reference is skipped, so a scene may leave pieces out.
void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* go = object.get()) go->SetActive(active);
}
}  // namespace

void EnvironmentController::OnEnable() {
    EventBus::OnEnvironmentStateChanged.Subscribe<&EnvironmentController::ChangeEnvironmentState>(this);
}

void EnvironmentController::OnDisable() {
    EventBus::OnEnvironmentStateChanged.Unsubscribe<&EnvironmentController::ChangeEnvironmentState>(this);
}

void EnvironmentController::ChangeEnvironmentState(Action action, bool active) {
    if (active && action == Action::ChangeRooms) {
        SetActive(_handsOnReception, false);
        SetActive(_lobbyRoom, false);
        SetActive(_tattooRoom, true);
        // The rooms swap at once; only the wall waits, in its own coroutine.
        StartCoroutine(ShowBackWall());
    } else if (action == Action::TattooRoom) {
        SetActive(_tattooRoom, active);
    }
}

engine::Routine EnvironmentController::ShowBackWall() {
    co_await engine::Wait(BACK_WALL_DELAY);
    SetActive(_tattooRoomBackWall, true);
}
