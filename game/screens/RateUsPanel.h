#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/library/ui/UIRateUs.h"

// The game's rate-us popup; its rays effect is switched off whenever it is shown or closed.
class RateUsPanel : public ZelkoTools::UIRateUs {
public:
    engine::Ref<engine::GameObject> _raysFx;

    void Show() override;
    void Close() override;
};
