#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "game/cameras/EnvironmentControllerAction.h"

// Switches the scene between the reception (lobby) and the tattoo room as the level asks.
class EnvironmentController : public engine::Component {
public:
    using Action = EnvironmentControllerAction;
    // Seconds after the rooms change before the tattoo room's back wall appears.
    static constexpr float BACK_WALL_DELAY = 4.0f;

    EnvironmentController() = default;
    EnvironmentController(const EnvironmentController&) = default;

    void OnEnable() override;
    void OnDisable() override;

    // Handler.
    void ChangeEnvironmentState(Action action, bool active);

    // Scene settings.
    engine::Ref<engine::GameObject> _handsOnReception;
    engine::Ref<engine::GameObject> _tattooRoomBackWall;
    engine::Ref<engine::GameObject> _lobbyRoom;
    engine::Ref<engine::GameObject> _tattooRoom;

private:
    engine::Routine ShowBackWall();
};
