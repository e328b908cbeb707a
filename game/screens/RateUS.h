#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/library/ui/RateUsController.h"

// Asks for the rate-us flow before the first frame once the player has finished a level.
class RateUS : public engine::Component {
public:
    static constexpr const char* COUNT_LEVELS_KEY = "CountLevels";

    engine::Ref<ZelkoTools::RateUsController> m_rateUsController;

    void Start() override;
};
