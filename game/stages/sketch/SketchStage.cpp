/*
 * Runs the sketch step as a chain of timed coroutines that mostly talk to the rest of the game
 * through the event bus. Start brings up the room, the cameras and the packs bar, then switches on
 * the tattoo stage. A confirmed sketch loads the design, drops the stencil and has the hand press
 * it on; a removal peels it off, hides both props and asks for the ad break. The waits are matched
 * to the lengths of the animation clips, so changing one side means checking the other.
 */
#include "game/stages/sketch/SketchStage.h"

#include "engine/core/Log.h"
#include "engine/routine/Wait.h"
#include "game/content/ContentTemplates.h"
#include "game/core/EventBus.h"
#include "game/stages/sketch/SketchStencil.h"
#include "game/stages/tattoo/TattooStage.h"

using engine::Wait;

// These names must equal the triggers and states set up in SketchInstall.cpp.
SketchStage::SketchStage()
    : _toSkin(engine::Animator::StringToHash("ToSkin")), _fromSkin(engine::Animator::StringToHash("FromSkin")),
      _removeSketch(engine::Animator::StringToHash("RemoveSketch")) {}

// Child references, animators and the progress flags are left out: a copy finds its own children
// in Awake instead of driving the original's.
SketchStage::SketchStage(const SketchStage& o)
    : engine::Component(o), _tattooStage(o._tattooStage), _toSkin(o._toSkin), _fromSkin(o._fromSkin),
      _removeSketch(o._removeSketch) {}

void SketchStage::Awake() {
    _sketchContainer = gameObject()->child(0);
    _hand = gameObject()->child(1);
    if (engine::GameObject* c = _sketchContainer.get()) _sketchContainerAnimator = c->GetComponent<engine::Animator>();
    if (engine::GameObject* h = _hand.get()) _handAnimator = h->GetComponent<engine::Animator>();
    if (!_sketchContainer || !_hand) engine::Log::Error("SketchStage: the stencil or the hand is missing; the stage goes on without them");
}

void SketchStage::OnEnable() {
    EventBus::OnSketchApplyed.Subscribe<&SketchStage::ApplySketch>(this);
    EventBus::OnSketchRemoved.Subscribe<&SketchStage::RemoveSketch>(this);
}

void SketchStage::OnDisable() {
    EventBus::OnSketchApplyed.Unsubscribe<&SketchStage::ApplySketch>(this);
    EventBus::OnSketchRemoved.Unsubscribe<&SketchStage::RemoveSketch>(this);
}

void SketchStage::Start() { StartCoroutine(StartShowPacksStep()); }

void SketchStage::ApplySketch() {
    // The stencil goes on once; a repeated confirmation would start a second tattoo load.
    if (_applying) return;
    // Nothing here clears the flag, so a stage object applies one sketch; RemoveSketch also reads
    // it.
    _applying = true;
    StartCoroutine(StartApplyingSketch());
}

void SketchStage::RemoveSketch() {
    // Ignored until a sketch has been confirmed, and after the first removal. The flag is set when
    // applying begins, so it doesn't tell that the press has ended.
    if (_removing || !_applying) return;
    _removing = true;
    StartCoroutine(RemoveSketchCoroutine());
}

// The waits add up to one second before the tattoo stage is switched on.
engine::Routine SketchStage::StartShowPacksStep() {
    EventBus::OnFadeCanvasEnabled.Raise();
    co_await Wait(0.1);
    EventBus::OnVisitorAnimChanged.Raise(VisitorAnimationSelectorAnimation::SitDown);
    EventBus::OnSkinStateChanged.Raise(TattooAreaSelectorSkinType::Visible, true);
    EventBus::OnEnvironmentStateChanged.Raise(EnvironmentControllerAction::TattooRoom, false);
    EventBus::OnCameraSetted.Raise(CameraSelectorType::After_Tattoo_Area_Selection);
    co_await Wait(0.15);
    EventBus::OnVisitorAnimChanged.Raise(VisitorAnimationSelectorAnimation::Idle);
    EventBus::OnTattooAreaBordersEnabled.Raise(true);
    co_await Wait(0.15);
    EventBus::OnCameraSetted.Raise(CameraSelectorType::Remote_Work_Area);
    co_await Wait(0.25);
    EventBus::OnTattooPacksBarShowed.Raise();
    EventBus::OnMoneyPanelOnStartCanvasShowed.Raise();
    EventBus::OnSettingsButtoActivityChanged.Raise(true);
    EventBus::OnVisitorBubbleActivityChanged.Raise(true);
    co_await Wait(0.35);
    if (TattooStage* stage = _tattooStage.get()) stage->gameObject()->SetActive(true);
    else engine::Log::Error("SketchStage: no tattoo stage to prepare; the level cannot load its tattoo");
    engine::Log::Info("Sketch stage waiting for a tattoo");
}

engine::Routine SketchStage::StartApplyingSketch() {
    EventBus::OnToolSoundCalled.Raise(AudioTool::SketchDown);
    // The pack and tattoo numbers are asked for at the moment of confirmation, and loading starts
    // while the container is still hidden.
    if (engine::GameObject* c = _sketchContainer.get())
        if (auto* stencil = c->GetComponent<SketchStencil>())
            stencil->Load(EventBus::OnTattooPackNumberGetted.Ask(), EventBus::OnTattooNumberGetted.Ask());
    if (TattooStage* stage = _tattooStage.get()) {
        stage->Initialize();
        stage->InitColorPalette();
    }
    co_await Wait(0.15);
    if (engine::GameObject* c = _sketchContainer.get()) {
        c->SetActive(true);
        auto* stencil = c->GetComponent<SketchStencil>();
        if (stencil) stencil->Refit();
        engine::Log::Info("Stencil shown on the skin ({})", stencil && !stencil->design().empty() ? stencil->design() : "no picture");
        // Runs beside this sequence, so a model that is slow to load doesn't hold up the hand and
        // the progress bar.
        StartCoroutine(ShowWorkModelUnderStencil());
    }
    if (engine::Animator* a = _sketchContainerAnimator.get()) a->SetTrigger(_toSkin);
    EventBus::OnMoneyPanelOnStartCanvasHided.Raise();
    co_await Wait(0.05);
    // The hand comes 0.05 s after the sheet starts its 0.4 s drop and needs 0.35 s to come down,
    // so both reach the skin together.
    if (engine::GameObject* h = _hand.get()) h->SetActive(true);
    co_await Wait(0.5);
    EventBus::OnTattooAreaBordersEnabled.Raise(false);
    EventBus::OnLevelProgressBarShowed.Raise();
    EventBus::OnStageProgressBarActivityChanged.Raise(true);
    co_await Wait(0.4);
    EventBus::OnLoopingHapticEnabled.Raise();
    co_await Wait(0.35);
    // The first half of the stage's progress; RemoveSketchCoroutine adds the other 0.5.
    EventBus::OnStageProgressBarFillValueAdded.Raise(0.5f, 1.0f);
    co_await Wait(0.5);
    // About 1.75 s after the hand appeared, so its 1.6 s press is over when the outline comes on.
    EventBus::OnTattooOutlineEnabled.Raise();
    EventBus::OnVisitorBubbleEmotionCalled.Raise(VisitorViewCircleEmotion::Yep);
    co_await Wait(0.25);
    // Ends the looping haptic started above; the two calls must stay paired.
    EventBus::OnLoopingHapticDisabled.Raise();
    co_await Wait(0.75);
    EventBus::OnTooltipActivityChanged.Raise(TooltipSelectorType::SketchTopSwipe, true);
    engine::Log::Info("Stencil ready: swipe up to lift it");
}

engine::Routine SketchStage::RemoveSketchCoroutine() {
    engine::Log::Info("Stencil removed");
    EventBus::OnToolSoundCalled.Raise(AudioTool::SketchUp);
    // Hand and sheet are triggered in the same frame so that they lift together.
    if (engine::Animator* a = _handAnimator.get()) a->SetTrigger(_removeSketch);
    if (engine::Animator* a = _sketchContainerAnimator.get()) a->SetTrigger(_fromSkin);
    EventBus::OnSingleHapticCalled.Raise(HapticType::Success);
    co_await Wait(0.1);
    EventBus::OnStageProgressBarFillValueAdded.Raise(0.5f, 1.0f);
    EventBus::OnCameraSetted.Raise(CameraSelectorType::Removing_Sketch);
    co_await Wait(0.1);
    StartCoroutine(FinishStage());
}

engine::Routine SketchStage::FinishStage() {
    co_await Wait(0.5);
    // Some 0.7 s have passed since the triggers (0.1 + 0.1 + 0.5), enough for the 0.6 s peel clips
    // to play out before the props vanish.
    if (engine::GameObject* c = _sketchContainer.get()) c->SetActive(false);
    if (engine::GameObject* h = _hand.get()) h->SetActive(false);
    EventBus::OnCameraSetted.Raise(CameraSelectorType::Work_Tattoo_Area);
    EventBus::OnVisitorBubbleEmotionCalled.Raise(VisitorViewCircleEmotion::Good);
    EventBus::OnParticleCalled.Raise(ParticlesType::Stars);
    EventBus::OnEffectsSoundCalled.Raise(AudioEffect::Stars, 0.75f);
    co_await Wait(1.0);
    engine::Log::Info("Sketch stage done: ad break at After_Removal_Stencil");
    EventBus::OnInterstitialAdShowed.Raise(AdsInvokerCallingPoint::After_Removal_Stencil);
}

engine::Routine SketchStage::ShowWorkModelUnderStencil() {
    // The stencil is laid on the visitor's skin: the work model it lies on shows with it, and the
    // tattoo stage later finds it already shown. The model loads from the same confirmation, so
    // it may come a few frames after the stencil.
    engine::Ref<engine::GameObject> container = _sketchContainer;
    auto* stencil = container ? container.get()->GetComponent<SketchStencil>() : nullptr;
    // With no stencil or no work place there is nothing to wait for, and the stencil is shown
    // alone.
    engine::Ref<engine::Transform> workPlace = stencil ? stencil->_workPlace : engine::Ref<engine::Transform>();
    if (!workPlace) co_return;
    // Also ends when the container is gone or hidden, so a model that fails to appear doesn't keep
    // this waiting after FinishStage has put the stencil away.
    co_await engine::WaitUntil([container, workPlace] {
        return !container || !container.get()->activeSelf() || ContentTemplates::PatchUnder(workPlace.get()).has_value();
    });
    // The wait ends for either reason, so check which: the body must not be shown for a stencil
    // already put away.
    if (!container || !container.get()->activeSelf()) co_return;
    EventBus::OnSkinStateChanged.Raise(TattooAreaSelectorSkinType::Body, true);
    // Fitted a second time, since the model may not have been there for the first Refit.
    if (auto* s = container.get()->GetComponent<SketchStencil>()) s->Refit();
    engine::Log::Info("Stencil lies on the work model");
}
