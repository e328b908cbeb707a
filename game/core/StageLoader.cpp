/*
 * Advances the level on bus events, with `_stageNumber` as the state its handlers share. Area
 * selection turns on index 0 and moves the number to 1. From there StartStage() opens the stage
 * the number names, and NextStage() closes it, raises the number and either opens the following
 * stage or starts the closing sequence. A start or end that arrives while the number is 0 or 4 is
 * logged and changes nothing.
 */
#include "game/core/StageLoader.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/routine/Wait.h"
#include "game/core/EventBus.h"
#include "game/core/LevelAnalytics.h"
#include "game/core/TattooStageEntry.h"

void StageLoader::OnEnable() {
    EventBus::OnPreStagePreparationStarted.Subscribe<&StageLoader::StartTattooAreaSelection>(this);
    EventBus::OnFirstStageStarted.Subscribe<&StageLoader::StartStage>(this);
    EventBus::OnNextStageLoaded.Subscribe<&StageLoader::NextStage>(this);
}

void StageLoader::OnDisable() {
    EventBus::OnPreStagePreparationStarted.Unsubscribe<&StageLoader::StartTattooAreaSelection>(this);
    EventBus::OnFirstStageStarted.Unsubscribe<&StageLoader::StartStage>(this);
    EventBus::OnNextStageLoaded.Unsubscribe<&StageLoader::NextStage>(this);
}

std::string StageLoader::SetName() const {
    switch (_stageNumber) {
        case 1: return "SketchStage";
        case 2: return "TattooStage";
        case 3: return "CleanStage";
        default: return "NotAssigned";
    }
}

void StageLoader::SetStageActive(int index, bool active) {
    // The range check comes before the cast, because a negative index would turn into a huge
    // size_t. An empty stage slot is skipped silently.
    if (index < 0 || index >= STAGE_COUNT) return;
    if (engine::GameObject* stage = _stages[static_cast<size_t>(index)].get()) stage->SetActive(active);
}

void StageLoader::StartTattooAreaSelection() {
    if (_stageNumber >= STAGE_COUNT) return;
    SetStageActive(_stageNumber, true);
    engine::Log::Info("Stage {} started", _stageNumber);
    // Unlike StartStage(), this leaves the number one ahead of the active object: index 0 is on
    // while the number already names the sketch stage.
    ++_stageNumber;
}

void StageLoader::StartStage() {
    if (_stageNumber <= 0 || _stageNumber >= STAGE_COUNT) {
        engine::Log::Warning("StageLoader: no stage {} to start; ignored", _stageNumber);
        return;
    }
    // Needed for the first stage, where it turns off the area selection at index 0. When
    // NextStage() calls in, the previous stage is already off.
    SetStageActive(_stageNumber - 1, false);
    SetStageActive(_stageNumber, true);
    if (_stageNumber == 2) {
        engine::GameObject* stage = _stages[2].get();
        if (auto* entry = stage ? stage->GetComponent<TattooStageEntry>() : nullptr)
            StartCoroutine(entry->StartStageCoroutine());
    }
    // The name is stored so that the finish report carries the same name as the start report.
    _stageName = SetName();
    _stageTimer = engine::Time::time();
    engine::Log::Info("Stage {} ({}) started", _stageNumber, _stageName);
    if (auto* sender = LevelAnalytics::Current()) sender->SendStageStartDataEvent(_stageNumber, _stageName);
}

void StageLoader::NextStage() {
    if (_stageNumber <= 0 || _stageNumber >= STAGE_COUNT) {
        engine::Log::Warning("StageLoader: stage {} cannot end now; ignored", _stageNumber);
        return;
    }
    SetStageActive(_stageNumber, false);
    if (auto* sender = LevelAnalytics::Current())
        sender->SendStageFinishDataEvent(_stageNumber, _stageName, true, engine::Time::time() - _stageTimer);
    // Raised only after the report, which must carry the number of the stage that ended. Ending
    // stage 3 gives 4, so the presentation runs and later start or end events are refused.
    ++_stageNumber;
    if (_stageNumber < STAGE_COUNT) StartStage();
    else StartCoroutine(FinishPresentation());
}

void StageLoader::OnApplicationPause(bool paused) {
    // Only going into pause is reported. The stage and its timer stay as they are, so the stage
    // can still be finished after the return.
    if (!paused) return;
    if (auto* sender = LevelAnalytics::Current())
        sender->SendStageFinishDataEvent(_stageNumber, _stageName, false, engine::Time::time() - _stageTimer);
}

// Timed script of the ending: the waits add up to 3.61 seconds before the photo panel is
// requested.
engine::Routine StageLoader::FinishPresentation() {
    EventBus::OnFadeCanvasEnabled.Raise();
    EventBus::OnVisitorAnimChanged.Raise(VisitorAnimationSelectorAnimation::SittingOnChair);
    EventBus::OnEnvironmentStateChanged.Raise(EnvironmentControllerAction::TattooRoom, true);
    co_await engine::Wait(0.01);
    EventBus::OnCameraSetted.Raise(CameraSelectorType::After_Getting_Tattoo);
    EventBus::OnSkinStateChanged.Raise(TattooAreaSelectorSkinType::All, false);
    co_await engine::Wait(0.1);
    EventBus::OnCameraSetted.Raise(CameraSelectorType::Before_Presentation);
    co_await engine::Wait(0.5);
    EventBus::OnVisitorAnimChanged.Raise(VisitorAnimationSelectorAnimation::StandUp);
    EventBus::OnLightIntensityChanged.Raise();
    co_await engine::Wait(1.25);
    EventBus::OnCameraSetted.Raise(CameraSelectorType::Presentation);
    co_await engine::Wait(0.75);
    EventBus::OnVisitorAnimChanged.Raise(VisitorAnimationSelectorAnimation::Final_Presentation);
    co_await engine::Wait(0.5);
    EventBus::OnCameraForFinalPresentationEnabled.Raise();
    co_await engine::Wait(0.5);
    EventBus::OnPhotoCreationPanelShowed.Raise();
    engine::Log::Info("Finish presentation done");
}
