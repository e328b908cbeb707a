#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/screens/CurtainControllerState.h"

// The curtain that covers a level change: it drops over the screen with the logotype (`Show`) and
// rises again (`Hide`) on the bus's `OnCurtainStateSetted`.
class CurtainController : public engine::Component {
public:
    using State = CurtainControllerState;

    CurtainController() = default;
    CurtainController(const CurtainController&) = default;

    void OnEnable() override;
    void OnDisable() override;

    void ChangeState(State state);

    // Scene settings.
    engine::Ref<engine::ui::Image> _background;  // filled image, 0 open .. 1 closed
    engine::Ref<engine::ui::RectTransform> _logotype;
};
