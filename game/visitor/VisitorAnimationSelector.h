#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/scene3d/Animator.h"
#include "game/visitor/VisitorAnimationSelectorAnimation.h"

// Turns visitor animation requests from the bus into triggers of the visitor's state machine and
// picks the photo pose from the visitor's sex and the tattooed body area.
class VisitorAnimationSelector : public engine::Component {
public:
    using Animation = VisitorAnimationSelectorAnimation;

    VisitorAnimationSelector();
    VisitorAnimationSelector(const VisitorAnimationSelector&) = default;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Handler.
    void Change(Animation animation);

    // The trigger of the photo pose for a skin type (0: the boy) and body area number; 0 for none.
    int FinalPoseTrigger(int skinTypeNumber, int areaNumber) const;

    int currentAnimNumber() const { return _currentAnimNumber; }
    engine::Animator* animator() const { return _animator.get(); }

private:
    void SetFinalPose();
    void SetTrigger(int id);

    engine::Ref<engine::Animator> _animator;
    int _walkToTable, _walkToSelectionTattooArea, _sitDown, _sittingOnChair, _standUp, _defaultFinalPose, _showLeftSide,
        _showRightSide, _showFrontSide, _showPartRightSide, _idleEmotion, _goodEmotion, _badEmotion;
    int _currentAnimNumber = 0;
};
