#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/scene3d/Animator.h"

// Stage 3, the last of a level: the hand with the cleaning towel comes in, the ad break may play,
// and one downward swipe wipes the ink dirt off the skin; then the salon celebrates and the
// level's finish begins.
class CleanStage : public engine::Component {
public:
    CleanStage();
    CleanStage(const CleanStage& o);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    // Handler of `OnStageFinished`: the cleaning swipe was made.
    void RemoveDirt();

    // Scene settings.
    engine::Ref<engine::GameObject> _handModel;
    engine::Ref<engine::GameObject> _cleanerTool;

private:
    engine::Routine StartStage();
    engine::Routine RemoveDirtRoutine();
    engine::Routine Finish();

    engine::Ref<engine::Animator> _handAnimator;
    int _hideHand;
    bool _removing = false;
};
