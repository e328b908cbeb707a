/*
 * Plays the cleaning stage as a chain of timed coroutines that steer the rest of the game through
 * events. StartStage brings in the hand and the towel and then ends; the wait for the player is
 * simply the subscription to OnStageFinished. That event leads through RemoveDirt to
 * RemoveDirtRoutine and on to Finish, which raises OnNextStageLoaded. The waits are matched to the
 * length of the hand's "Hide" clip and to InkDirt's fades, so a change to one calls for a look at
 * the others.
 */
#include "game/stages/clean/CleanStage.h"

#include "engine/core/Log.h"
#include "engine/routine/Wait.h"
#include "game/core/EventBus.h"

using engine::Wait;

// The name must match the trigger that HandController in CleanInstall.cpp adds.
CleanStage::CleanStage() : _hideHand(engine::Animator::StringToHash("Hide")) {}

// The animator and the _removing flag are left out on purpose of the copy's state: a copy finds
// its own animator in Awake and starts with its wipe still to be made.
CleanStage::CleanStage(const CleanStage& o)
    : engine::Component(o), _handModel(o._handModel), _cleanerTool(o._cleanerTool), _hideHand(o._hideHand) {}

// Without a child or an Animator on it the reference stays empty, and the coroutines skip the
// animation but still run to the end.
void CleanStage::Awake() {
    if (engine::GameObject* first = gameObject()->child(0)) _handAnimator = first->GetComponent<engine::Animator>();
}

void CleanStage::OnEnable() { EventBus::OnStageFinished.Subscribe<&CleanStage::RemoveDirt>(this); }

void CleanStage::OnDisable() { EventBus::OnStageFinished.Unsubscribe<&CleanStage::RemoveDirt>(this); }

void CleanStage::Start() { StartCoroutine(StartStage()); }

void CleanStage::RemoveDirt() {
    // One wipe cleans; a second raise must not run the finish twice.
    if (_removing) return;
    // Never set back, so a component plays its wipe once in its lifetime.
    _removing = true;
    StartCoroutine(RemoveDirtRoutine());
}

engine::Routine CleanStage::StartStage() {
    EventBus::OnCameraSetted.Raise(CameraSelectorType::Work_Tattoo_Area);
    if (engine::GameObject* hand = _handModel.get()) hand->SetActive(true);
    if (engine::Animator* a = _handAnimator.get()) a->SetEnabled(true);
    EventBus::OnVisitorBubbleActivityChanged.Raise(true);
    co_await Wait(0.5);
    EventBus::OnVisitorBubbleEmotionCalled.Raise(VisitorViewCircleEmotion::Uhhh);
    co_await Wait(0.25);
    engine::Log::Info("Clean stage: ad break at Before_Cleaning");
    EventBus::OnInterstitialAdShowed.Raise(AdsInvokerCallingPoint::Before_Cleaning);
    co_await Wait(0.15);
    if (engine::GameObject* tool = _cleanerTool.get()) tool->SetActive(true);
    engine::Log::Info("Clean stage waiting for the wipe: swipe down");
}

// Measured from the trigger, the first layer starts to fade at 0.55 s, the second at 1.15 s, and
// the hand goes at 1.65 s, after its 1.1 s clip has ended.
engine::Routine CleanStage::RemoveDirtRoutine() {
    engine::Log::Info("Wiping the ink off the skin");
    if (engine::Animator* a = _handAnimator.get()) a->SetTrigger(_hideHand);
    EventBus::OnToolSoundCalled.Raise(AudioTool::CleanInk);
    EventBus::OnCameraSetted.Raise(CameraSelectorType::Remote_Work_Area);
    co_await Wait(0.15);
    EventBus::OnLoopingHapticEnabled.Raise();
    EventBus::OnStageProgressBarFillValueAdded.Raise(1.0f, 2.0f);
    co_await Wait(0.4);
    EventBus::OnInkDirtPartHided.Raise(1);
    co_await Wait(0.6);
    EventBus::OnInkDirtPartHided.Raise(2);
    EventBus::OnLoopingHapticDisabled.Raise();
    co_await Wait(0.5);
    if (engine::GameObject* hand = _handModel.get()) hand->SetActive(false);
    EventBus::OnVisitorBubbleEmotionCalled.Raise(VisitorViewCircleEmotion::Good);
    engine::Log::Info("Skin cleaned");
    StartCoroutine(Finish());
}

// Takes 0.35 + 0.75 + 1.55 = 2.65 s, so the next stage is called about 4.3 s after the wipe began.
// The second dirt layer's 3 s fade, begun at 1.15 s, is over by about 4.15 s; shorter waits here
// would cut it off.
engine::Routine CleanStage::Finish() {
    EventBus::OnVisitorBubbleEmotionCalled.Raise(VisitorViewCircleEmotion::Good);
    EventBus::OnCameraSetted.Raise(CameraSelectorType::Work_Tattoo_Area);
    co_await Wait(0.35);
    EventBus::OnStageProgressBarActivityChanged.Raise(false);
    EventBus::OnVisitorBubbleActivityChanged.Raise(false);
    EventBus::OnSettingsButtoActivityChanged.Raise(false);
    EventBus::OnLevelProgressBarHided.Raise();
    co_await Wait(0.75);
    EventBus::OnParticleCalled.Raise(ParticlesType::Stars);
    EventBus::OnEffectsSoundCalled.Raise(AudioEffect::Stars, 0.75f);
    EventBus::OnParticleCalled.Raise(ParticlesType::Particles);
    co_await Wait(1.55);
    engine::Log::Info("Clean stage done");
    EventBus::OnNextStageLoaded.Raise();
}
