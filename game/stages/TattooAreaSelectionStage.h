#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/scene3d/Animator.h"

// Stage 0 of a level: when its object is first switched on it rearranges the room, brings in the
// area-selection cameras, plays the hands' "Crunch" and starts the browsing of body areas.
class TattooAreaSelectionStage : public engine::Component {
public:
    TattooAreaSelectionStage();
    TattooAreaSelectionStage(const TattooAreaSelectionStage& o);

    void Awake() override;
    void Start() override;

    // Scene setting: the pair of hands; its first child carries their animation state machine.
    engine::Ref<engine::GameObject> _hands;

private:
    engine::Routine StartStage();

    engine::Ref<engine::Animator> _handsAnimator;
    int _crunchHands;
};
