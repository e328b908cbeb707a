#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/scene3d/ParticleSystem.h"

namespace ZelkoTools {

// Once its particle effect has played (plus Delay), removes (bDestroy) or deactivates its object.
class DestroyOrDisableAfterPlay : public engine::Component {
public:
    DestroyOrDisableAfterPlay() = default;
    DestroyOrDisableAfterPlay(const DestroyOrDisableAfterPlay&) = default;

    engine::Ref<engine::ParticleSystem> PS;
    bool bDestroy = false;
    float Delay = 0;

    void OnEnable() override;
    void OnDisable() override;
    void AfterPlay();

private:
    engine::Routine AfterPlayRoutine(double seconds);
    engine::RoutineHandle m_pending;
};

}  // namespace ZelkoTools
