/*
 * Runs the tattoo stage as a chain of timed coroutines that mostly raise bus events: load, contour
 * start, contour finish, paint start, paint finish. Initialize starts the load, and
 * StartStageCoroutine waits on its two result flags before opening the contour. FinishStage is
 * called when the contour is drawn and leads to the paint step, which ends when
 * OnTattooPaintingFinished arrives; without a tattoo or a colour step the chain goes straight to
 * the grading. Both finish methods are guarded by a flag, so the next stage is requested once.
 */
#include "game/stages/tattoo/TattooStage.h"

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/routine/Wait.h"
#include "game/content/ContentTemplates.h"
#include "game/core/CombatGameMode.h"
#include "game/core/EventBus.h"
#include "game/stages/tattoo/Tattoo.h"
#include "game/stages/tattoo/TattooMachine.h"
#include "game/stages/tattoo/TattooPatchFit.h"

// Pack 3, tattoo 7 gives RESOURCE_PATH followed by 3_Pack/3_7_1.prefab; the pack number appears in
// the folder and again in the file name.
std::string TattooStage::TattooKey(int pack, int tattoo) {
    return std::string(RESOURCE_PATH) + std::to_string(pack) + "_Pack/" + std::to_string(pack) + "_" +
           std::to_string(tattoo) + "_1.prefab";
}

void TattooStage::OnEnable() { EventBus::OnTattooPaintingFinished.Subscribe<&TattooStage::FinishPaintStep>(this); }

void TattooStage::OnDisable() {
    EventBus::OnTattooPaintingFinished.Unsubscribe<&TattooStage::FinishPaintStep>(this);
    Forget();
}

void TattooStage::Forget() {
    // The instance stays in the scene (the level's reload removes it); only the handle goes.
    _currentTattoo = nullptr;
    _tattooAsyncLoadOperation.Release();
}

void TattooStage::Initialize() {
    // Destroyed before Forget clears the reference, since afterwards nothing here could reach the
    // old instance.
    if (engine::GameObject* old = _currentTattoo.get()) engine::Object::Destroy(old);
    Forget();
    // Both results are cleared so that StartStageCoroutine waits for the new load and does not act
    // on the outcome of the old one.
    _tattooLoaded = _tattooLoadFailed = false;
    _loadStarted = true;
    // A second confirmation replaces the first load, which must not make an instance of its own.
    StopCoroutine(_loadRoutine);
    _loadRoutine = StartCoroutine(LoadTattooPrefab());
}

engine::Routine TattooStage::LoadTattooPrefab() {
    const int pack = EventBus::OnTattooPackNumberGetted.Ask();
    const int tattoo = EventBus::OnTattooNumberGetted.Ask();
    _tattooKey = TattooKey(pack, tattoo);
    engine::Log::Info("Loading tattoo template '{}'", _tattooKey);
    // Kept in a member so that Forget can release it when the stage is disabled or a new load
    // replaces this one.
    _tattooAsyncLoadOperation = engine::Assets::LoadAssetAsync<engine::GameObject>(_tattooKey);
    const engine::AssetHandle<engine::GameObject>* op = &_tattooAsyncLoadOperation;
    co_await engine::WaitUntil([op] { return op->isDone(); });
    engine::GameObject* loaded = _tattooAsyncLoadOperation.Result();
    // Without a set parent the instance goes under the stage itself; a null instance covers both a
    // failed load and a failed instantiation.
    engine::GameObject* instance =
        loaded ? engine::GameObject::Instantiate(loaded, _tattooParent ? _tattooParent.get() : transform()) : nullptr;
    if (!instance) {
        // Reported so that the stage can move on instead of waiting for good.
        _tattooLoadFailed = true;
        engine::Log::Error("Tattoo template '{}' failed to load; the tattoo stage goes on without a tattoo", _tattooKey);
        co_return;
    }
    _currentTattoo = instance;
    _tattooLoaded = true;
    engine::Log::Info("Tattoo template '{}' loaded", _tattooKey);
}

void TattooStage::FitToPatch(engine::GameObject& tattoo) {
    auto* t = tattoo.GetComponent<Tattoo>();
    if (!t) return;
    const auto patch = ContentTemplates::PatchUnder(_tattooParent.get());
    if (!patch) {
        engine::Log::Warning("TattooStage: no work model under the tattoo; '{}' is laid at its design size", _tattooKey);
        return;
    }
    // The design extent is compared, not the current size, so a repeated fit to the same patch
    // yields the same scale and Apply then changes nothing.
    const float scale = TattooPatchFit::Scale(t->_designExtent, *patch);
    TattooPatchFit::Apply(tattoo, scale);
    if (scale < 1.0f)
        engine::Log::Info("Tattoo '{}' laid at {:.2f} of its size to fit the area ({:.3f} x {:.3f})", _tattooKey, scale,
                          patch->x, patch->y);
}

void TattooStage::InitColorPalette() {
    if (initColorPalette) initColorPalette();
    else engine::Log::Warning("TattooStage: no ink bar to fill");
}

void TattooStage::MoveColorBottlesToPaintingStageOrder() {
    if (moveColorBottlesToPaintingStageOrder) moveColorBottlesToPaintingStageOrder();
}

void TattooStage::StartStage() { StartCoroutine(StartStageCoroutine()); }

engine::Routine TattooStage::StartStageCoroutine() {
    if (!_loadStarted) {
        // Stage 2 began without a confirmed tattoo being loaded: load it now rather than wait forever.
        engine::Log::Warning("TattooStage: the stage began before its tattoo was asked for; loading it now");
        Initialize();
    }
    TattooStage* self = this;
    // Failure ends the wait too; testing the loaded flag alone would hang the stage on a template
    // that cannot be loaded.
    co_await engine::WaitUntil([self] { return self->_tattooLoaded || self->_tattooLoadFailed; });
    if (_tattooLoadFailed) {
        // With no tattoo, FinishStageRoutine finds the reference empty and goes on to the grading,
        // so the level still advances.
        FinishStage();
        co_return;
    }
    engine::GameObject* tattoo = _currentTattoo.get();
    if (tattoo) {
        // Fitting comes before the radius is handed to the brush, because Apply also scales
        // _lineRadius: 0.002 fitted at 0.5 must reach the brush as 0.001.
        FitToPatch(*tattoo);
        tattoo->SetActive(true);
    }
    if (Tattoo* t = tattoo ? tattoo->GetComponent<Tattoo>() : nullptr) {
        if (TattooMachine* m = _tattooMachine.get())
            if (m->_toolPaintSphere) m->_toolPaintSphere->SetRadius(t->_lineRadius);
    } else if (tattoo) {
        engine::Log::Warning("TattooStage: tattoo '{}' has no Tattoo component; it has no contour to draw", _tattooKey);
    }
    engine::Log::Info("Tattoo stage: contour step begins");
    // Seconds from here: camera, machine and tattoo skin at 1.5, body skin at 1.75, ink bar at
    // 2.5.
    co_await engine::Wait(1.5);
    EventBus::OnCameraSetted.Raise(CameraSelectorType::Before_Tattoo_Contour);
    EventBus::OnTattooMachineShowed.Raise();
    EventBus::OnSkinStateChanged.Raise(TattooAreaSelectorSkinType::Tattoo, true);
    co_await engine::Wait(0.25);
    EventBus::OnSkinStateChanged.Raise(TattooAreaSelectorSkinType::Body, true);
    EventBus::OnZoomOnCamerasEnabled.Raise();
    co_await engine::Wait(0.75);
    EventBus::OnInkBarShowed.Raise();
}

void TattooStage::FinishStage() {
    // Reached from the failed load above and from the contour machine's finish callback; the flag
    // is set before the routine starts, so a second call cannot run the sequence twice.
    if (_contourFinished) return;
    _contourFinished = true;
    StartCoroutine(FinishStageRoutine());
}

engine::Routine TattooStage::FinishStageRoutine() {
    engine::Log::Info("Tattoo stage: contour step finished");
    MoveColorBottlesToPaintingStageOrder();
    EventBus::OnLoopToolSoundCalled.Raise(AudioTool::TattooMachine, false);
    EventBus::OnLoopingHapticDisabled.Raise();
    EventBus::OnTattooMachineSpeedBoosterButtonHided.Raise();
    EventBus::OnCameraSetted.Raise(CameraSelectorType::Work_Tattoo_Area);
    EventBus::OnMovementChanged.Raise(false);
    EventBus::OnVisitorAnimChanged.Raise(VisitorAnimationSelectorAnimation::Good);
    EventBus::OnVisitorBodyPartForTattooShowed.Raise();
    co_await engine::Wait(0.25);
    EventBus::OnTattooMachineHided.Raise();
    EventBus::OnTattooOutlineDisabled.Raise();
    co_await engine::Wait(0.5);
    EventBus::OnStageProgressBarFillValueAdded.Raise(0.0f, 2.0f);
    EventBus::OnParticleCalled.Raise(ParticlesType::Stars);
    EventBus::OnEffectsSoundCalled.Raise(AudioEffect::Stars, 0.75f);
    EventBus::OnVisitorBubbleEmotionCalled.Raise(VisitorViewCircleEmotion::Good);
    EventBus::ShowHideAllInternalMask.Raise(false);
    co_await engine::Wait(0.25);
    // The colour step listens for its layers' completion; a build or a tattoo without it goes on
    // to the grading.
    if (_currentTattoo && EventBus::OnPaintingTattooLayerCompleted.HasSubscribers()) {
        StartCoroutine(StartPaintStep());
    } else {
        engine::Log::Info("Tattoo stage: no colour step to run; going on to the grading");
        FinishPaintStep();
    }
}

// Only opens the paint step and then ends, about 1.5 s later; the step itself lasts until
// OnTattooPaintingFinished reaches FinishPaintStep.
engine::Routine TattooStage::StartPaintStep() {
    engine::Log::Info("Tattoo stage: paint step begins");
    EventBus::OnVisitorBubbleEmotionCalled.Raise(VisitorViewCircleEmotion::Idle);
    EventBus::OnStageProgressBarFillValueAdded.Raise(0.0f, 2.0f);
    co_await engine::Wait(0.25);
    // Activated 0.25 s before OnPaintingTattooMachineShowed, so that components on it which
    // subscribe when enabled can hear that event.
    if (engine::GameObject* machine = _paintingTattooMachine.get()) machine->SetActive(true);
    co_await engine::Wait(0.25);
    EventBus::OnColorDottedSketchActivityChanged.Raise(true);
    EventBus::OnPaintingTattooMachineShowed.Raise();
    EventBus::OnOutlineMaskDisabled.Raise();
    EventBus::OnInternalMaskEnabled.Raise();
    co_await engine::Wait(0.5);
    EventBus::OnCameraSetted.Raise(CameraSelectorType::Before_Painting);
    EventBus::OnParticleCalled.Raise(ParticlesType::Particles);
    co_await engine::Wait(0.5);
    // Enabled only after the camera change has had half a second; FinishPaintStepRoutine switches
    // it off as its first act.
    if (engine::Component* area = _toolsMovementArea.get()) area->SetEnabled(true);
    EventBus::OnInkBarShowed.Raise();
    EventBus::OnStageProgressFillerCounterEnabled.Raise();
    EventBus::OnVisitorBubbleActivityChanged.Raise(false);
}

void TattooStage::FinishPaintStep() {
    // Comes from the bus event, or directly from FinishStageRoutine when there is no paint step; a
    // repeat would grade and ask for the next stage again.
    if (_paintFinished) return;
    _paintFinished = true;
    StartCoroutine(FinishPaintStepRoutine());
}

engine::Routine TattooStage::FinishPaintStepRoutine() {
    if (engine::Component* area = _toolsMovementArea.get()) area->SetEnabled(false);
    EventBus::OnStageProgressFillerCounterDisabled.Raise();
    EventBus::OnVisitorBodyPartForTattooShowed.Raise();
    EventBus::OnTooltipActivityChanged.Raise(TooltipSelectorType::InfinitySign, false);
    EventBus::OnInkDirtShowed.Raise();
    EventBus::OnVisitorBubbleEmotionCalled.Raise(VisitorViewCircleEmotion::Good);
    co_await engine::Wait(0.25);
    EventBus::OnPaintingToolCanvasHided.Raise();
    EventBus::OnPaintingTattooMachineHided.Raise();
    EventBus::OnInkBarHided.Raise();
    EventBus::OnCameraSetted.Raise(CameraSelectorType::Remote_Work_Area);
    co_await engine::Wait(0.75);
    // Saving is raised before the tattoo's paint is hidden and before the visitor's load, which
    // would otherwise be asked for a texture not yet saved.
    EventBus::OnBodyPartForTattooTextureSaved.Raise();
    EventBus::OnPaintTattooHided.Raise();
    EventBus::OnVisitorBodyPartForTattooTextureLoaded.Raise();
    co_await engine::Wait(0.75);
    // Grading is skipped when no game mode exists, but the stage still hands over. The counts in
    // the log are read after CalculateMistakes.
    if (ZelkoTools::AManager<CombatGameMode>::Exist()) {
        CombatGameMode* mode = ZelkoTools::AManager<CombatGameMode>::I();
        mode->CalculateMistakes();
        engine::Log::Info("Tattoo stage graded: {} mistakes, {} stars", mode->mistakeCount(), mode->amountPhotoStars());
    }
    EventBus::OnParticleCalled.Raise(ParticlesType::Stars);
    EventBus::OnEffectsSoundCalled.Raise(AudioEffect::Stars, 0.75f);
    // The work model stays on the table: the clean stage wipes the ink off it in the close-up
    // (the visitor wears the painted part elsewhere), and the finish hides the whole work place.
    EventBus::OnStageProgressBarFillValueAdded.Raise(0.0f, 1.5f);
    co_await engine::Wait(1.0);
    engine::Log::Info("Tattoo stage finished");
    // Raised last, about 2.75 s after the paint step ended, once the waits for the camera, texture
    // and star effects are over.
    EventBus::OnNextStageLoaded.Raise();
}
