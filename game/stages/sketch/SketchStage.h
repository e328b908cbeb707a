#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/scene3d/Animator.h"

class TattooStage;

// Stage 1 of a level: turns the salon to the work view and offers the tattoo packs; once a tattoo
// is confirmed it lays the paper stencil on the skin with the hand, starts loading the tattoo and
// filling the ink bar, and waits for the upward swipe that lifts the stencil off; the ad break
// after it ends the stage.
class SketchStage : public engine::Component {
public:
    SketchStage();
    SketchStage(const SketchStage& o);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    // Handlers.
    void ApplySketch();
    void RemoveSketch();

    engine::GameObject* sketchContainer() const { return _sketchContainer.get(); }
    engine::GameObject* hand() const { return _hand.get(); }

    // Scene setting.
    engine::Ref<TattooStage> _tattooStage;

private:
    engine::Routine StartShowPacksStep();
    engine::Routine StartApplyingSketch();
    engine::Routine RemoveSketchCoroutine();
    engine::Routine FinishStage();
    engine::Routine ShowWorkModelUnderStencil();

    engine::Ref<engine::GameObject> _sketchContainer, _hand;
    engine::Ref<engine::Animator> _sketchContainerAnimator, _handAnimator;
    int _toSkin, _fromSkin, _removeSketch;
    bool _applying = false, _removing = false;
};
