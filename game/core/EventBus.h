/*
 * Gathers the game's notifications and queries as static members of one struct, so a raiser and
 * its handlers need to know only the slot and not each other. Two macros turn each line into a
 * slot whose text name is its C++ name, and constructing the slot enters it in the registry kept
 * by EventSlot. A notification runs its handlers inside the Raise call, before the raiser's next
 * line. Nothing is kept for late subscribers, so a handler has to be subscribed before the raise
 * it should hear. A query is typed by the answer it gives back instead of by a payload.
 */
#pragma once
#include <memory>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/scene3d/Sprite.h"
#include "game/ads/AdsInvokerCallingPoint.h"
#include "game/audio/AudioEffect.h"
#include "game/audio/AudioEmotion.h"
#include "game/audio/AudioTool.h"
#include "game/cameras/CameraSelectorType.h"
#include "game/screens/CurtainControllerState.h"
#include "game/cameras/EnvironmentControllerAction.h"
#include "game/core/Event.h"
#include "game/audio/HapticType.h"
#include "game/screens/MoneyForRewardedAdPopupCallPath.h"
#include "game/stages/ink/PackNames.h"
#include "game/cameras/ParticlesType.h"
#include "game/core/Query.h"
#include "game/presentation/SharePopupCallPath.h"
#include "game/stages/TattooAreaSelectorSkinType.h"
#include "game/stages/colour/TattooBeatAccuracyAccuracy.h"
#include "game/stages/tattoo/TimerForRotateTattooMachineDirection.h"
#include "game/screens/TooltipSelectorType.h"
#include "game/visitor/VisitorAnimationSelectorAnimation.h"
#include "game/visitor/VisitorViewCircleEmotion.h"
#include "game/screens/WarningPopupType.h"

// A contour path as the contour-path query hands it out: the scene object that carries the path,
// or an empty handle when there is no (further) path.
using ContourPath = engine::Ref<engine::GameObject>;

// Being inline, the slot is one object for the whole program even though many source files include
// this header. #Name makes the registry text from the identifier, so renaming a slot also changes
// the text that EventSlot::Find must be given. The types after the name become the payload in the
// same order; with none, the slot is an Event<> whose handlers take no arguments.
#define TS_EVENT(Name, ...) static inline Event<__VA_ARGS__> Name{#Name}
// Answer is a single macro parameter, so a type with a bare comma in it, such as a map with two
// template arguments, needs an alias first. The event macro has no such limit, because __VA_ARGS__
// puts its commas back.
#define TS_QUERY(Name, Answer) static inline Query<Answer> Name{#Name}

// The game-wide event registry: one static slot per event, in declaration order (the number after
// each slot). Components subscribe their handlers when enabled and unsubscribe them when disabled;
// the few that keep a subscription while disabled (the colour-layer sketches, the ad-break panel,
// the one-selected-item groups of the pack and ink bars, the ink bar's self-removing handler and
// the camera selector's close-up zoom) say so where they subscribe. Slots live for the whole run
// and are never cleared by a scene load.
struct EventBus {
    EventBus() = delete;

    // The trailing numbers follow EventSlot::index(), which is the size of the registry just after
    // the slot has entered it. Inserting a slot in the middle therefore moves the number of each
    // later slot up by one, and its comment with it; adding at the end leaves the others as they
    // are.
    TS_EVENT(OnLightIntensityChanged);  // 1
    TS_EVENT(OnParticleCalled, ParticlesType);  // 2: type
    // The first of nine queries. They stand among the notifications and take their numbers from
    // the same sequence, so only the macro tells the two kinds apart.
    TS_QUERY(OnSplineComputerGetted, ContourPath);  // 3
    TS_EVENT(OnOutlineMaskDisabled);  // 4
    TS_EVENT(OnInternalMaskEnabled);  // 5
    TS_EVENT(OnInternalMaskChanged);  // 6
    TS_EVENT(ShowHideAllInternalMask, bool);  // 7: a_show
    TS_EVENT(OnStageProgressFillerCounterEnabled);  // 8
    TS_EVENT(OnStageProgressFillerCounterDisabled);  // 9
    TS_EVENT(OnLayerCounterEnabled);  // 10
    TS_EVENT(OnLayerCounterDisabled);  // 11
    TS_EVENT(OnInkDirtShowed);  // 12
    TS_EVENT(OnInkDirtPartHided, int);  // 13: dirtNumber
    TS_EVENT(OnMovementStarted);  // 14
    TS_EVENT(OnMovementChanged, bool);  // 15: isEnable
    TS_EVENT(OnInkSplatPainted);  // 16
    TS_EVENT(OnTransitionTriggerDetected);  // 17
    TS_EVENT(OnRotateTriggerDetected);  // 18
    TS_EVENT(OnRotateSwipeEnded, bool);  // 19: isSwipeSuccessful
    TS_EVENT(OnTransitionSwipeEnded, bool);  // 20: isSwipeSuccessful
    TS_EVENT(OnTattooNeedlesMovementChanged, bool);  // 21: isActive
    TS_EVENT(OnTattooPaintingFinished);  // 22
    TS_EVENT(OnPaintingTattooLayerCompleted);  // 23
    TS_EVENT(OnPaintingTattooLayerChanged);  // 24
    TS_EVENT(OnPreStagePreparationStarted);  // 25
    TS_EVENT(OnFirstStageStarted);  // 26
    TS_EVENT(OnNextStageLoaded);  // 27
    TS_EVENT(OnStageFinished);  // 28
    TS_EVENT(OnBodyAreaSetted, int);  // 29
    TS_EVENT(OnChoosedLevelStarted, int);  // 30
    // The level loader stamps its level timer here. Raise it before OnFinishLevelDataSended, whose
    // report gives the time passed since that stamp.
    TS_EVENT(OnStartLevelDataSended);  // 31
    // The level loader accepts this once per level and ignores a repeat with a warning. The flag
    // is only passed on to the analytics receiver: the saved level number moves on for false as
    // well as for true.
    TS_EVENT(OnFinishLevelDataSended, bool);  // 32: isLevelPassed
    TS_EVENT(OnTattooPacksBarShowed);  // 33
    TS_EVENT(OnTattooSelectionButtonShowed);  // 34
    // The tattoo number comes before the pack number here, while slots 127 and 128 take the pack
    // first. Both are ints, so a mix-up still compiles: tattoo 3 of pack 2 is raised here as 3, 2
    // and there as 2, 3. The strings reach the handlers by const reference, so a handler that
    // needs them after the raise must copy them.
    TS_EVENT(OnSelectedTattooDataSetted, int, int, std::string, std::string);  // 35: tattooNumber, packNumber, tattooRarity, tattooUnlockType
    TS_EVENT(OnMoneyForRewardedAdPopupShowed, MoneyForRewardedAdPopupCallPath);  // 36: callPath
    TS_EVENT(OnPhotoCreationPanelShowed);  // 37
    TS_EVENT(OnPresentationPanelShowed);  // 38
    TS_EVENT(OnWarningPopupShowed, WarningPopupType);  // 39: type
    TS_EVENT(OnWarningPopupHided);  // 40
    TS_EVENT(OnSharePopupShowed, SharePopupCallPath, int);  // 41: callPath, photoNumber
    TS_EVENT(OnAlbumShowed);  // 42
    TS_EVENT(OnAlbumHided);  // 43
    // The pointer is handed on by const reference, which adds no owner. A handler that keeps the
    // sprite after the raise must store its own copy of the shared pointer.
    TS_EVENT(OnAlbumPhotoPresentationPopupShowed, std::shared_ptr<engine::Sprite>, int);  // 44: sprite, photoNumber
    TS_EVENT(OnPaintLayerCounterShowed, int);  // 45: amountLayers
    TS_EVENT(OnPaintLayerCounterHided);  // 46
    TS_EVENT(OnPaintLayerCounterNumberChanged);  // 47
    TS_EVENT(OnCurrentPhotoNumberSetted, int);  // 48
    TS_EVENT(OnPhotoCameraPanelShowed);  // 49
    // Raised by the level loader as the last step of the opening, one second after it has sent the
    // visitor to the table.
    TS_EVENT(OnStartCanvasShowed);  // 50
    TS_EVENT(OnMoneyPanelOnStartCanvasShowed);  // 51
    TS_EVENT(OnMoneyPanelOnStartCanvasHided);  // 52
    TS_EVENT(OnSettingsButtoActivityChanged, bool);  // 53: active
    // CombatGameMode raises InfinitySign with true when its hint timer runs out. Stopping that
    // timer raises nothing, so a sign already on screen stays until a raise with false asks for it
    // to go.
    TS_EVENT(OnTooltipActivityChanged, TooltipSelectorType, bool);  // 54: tooltip, isActive
    TS_EVENT(OnScrollTooltipHided);  // 55
    TS_EVENT(OnTimerForRotateTattooMachineEnabled, TimerForRotateTattooMachineDirection);  // 56: direction
    TS_EVENT(OnTimerForRotateTattooMachineDisabled);  // 57
    TS_EVENT(OnTattooAreaBordersEnabled, bool);  // 58: enable
    TS_EVENT(OnTattooOutlineEnabled);  // 59
    TS_EVENT(OnTattooOutlineDisabled);  // 60
    TS_EVENT(OnColorDottedSketchActivityChanged, bool);  // 61: isActive
    TS_EVENT(OnVisitorBubbleActivityChanged, bool);  // 62: isActive
    TS_EVENT(OnVisitorBubbleEmotionCalled, VisitorViewCircleEmotion);  // 63: emotion
    TS_EVENT(OnToolsMovementAllowed, bool);  // 64: allow
    TS_EVENT(OnToolsMovementAreaActiveChanged, bool);  // 65: isActive
    TS_EVENT(OnStageDoneButtonShowed);  // 66
    TS_EVENT(OnFirstInkSelected);  // 67
    TS_EVENT(OnSplatAreDrawn);  // 68
    TS_EVENT(OnMusicStateChanged);  // 69
    TS_EVENT(OnSoundsStateChanged);  // 70
    // Both values are floats, so swapping them compiles. The level's end raises 0.35, 1.0: volume
    // 0.35 with a duration of 1.
    TS_EVENT(OnMusicVolumeChanged, float, float);  // 71: volume, duration
    TS_EVENT(OnToolSoundCalled, AudioTool);  // 72: toolSound
    TS_EVENT(OnLoopToolSoundCalled, AudioTool, bool);  // 73: toolSound, isActive
    TS_EVENT(OnEffectsSoundCalled, AudioEffect, float);  // 74: effectSound, volume
    TS_EVENT(OnEmotionSoundCalled, AudioEmotion);  // 75: emotionSound
    TS_EVENT(OnCurrentVisitorSetted, bool);  // 76: isGirl
    TS_QUERY(OnVisitorSkinTypeNumberGetted, int);  // 77
    TS_EVENT(OnHapticStateChanged);  // 78
    TS_EVENT(OnSingleHapticCalled, HapticType);  // 79: singleHapticType
    TS_EVENT(OnLoopingHapticEnabled);  // 80
    TS_EVENT(OnLoopingHapticDisabled);  // 81
    // The level loader raises WalkToTable 0.15 seconds after it has asked the curtain to hide.
    TS_EVENT(OnVisitorAnimChanged, VisitorAnimationSelectorAnimation);  // 82: animation
    TS_EVENT(OnBannerShowed);  // 83
    TS_EVENT(OnBannerHided);  // 84
    TS_EVENT(OnInterstitialAdShowed, AdsInvokerCallingPoint);  // 85: callingPoint
    TS_EVENT(OnInterAdDisplayLoopedEnabled, AdsInvokerCallingPoint);  // 86: callingPoint
    TS_EVENT(OnInterAdDisplayLoopedDisabled);  // 87
    TS_EVENT(OnInterAdEnabled);  // 88
    TS_EVENT(OnInterAdDisabled);  // 89
    TS_EVENT(OnRateUsPopupShowed);  // 90
    TS_QUERY(OnRemainingTimeGetted, float);  // 91
    TS_EVENT(OnTattooAccuracySetted, TattooBeatAccuracyAccuracy);  // 92
    // This slot and ShowHideAllInternalMask are the two names without the On prefix.
    // EventSlot::Find compares the whole text, so a search with the prefix added returns null.
    TS_EVENT(ActivateAdsBreakPanel);  // 93
    TS_EVENT(OnVisitorBodyPartForTattooSetted);  // 94
    TS_EVENT(OnVisitorBodyPartForTattooShowed);  // 95
    TS_EVENT(OnVisitorBodyPartForTattooHided);  // 96
    TS_EVENT(OnVisitorBodyPartForTattooTextureLoaded);  // 97
    TS_EVENT(OnDoneTattooStageButtonEnabled, bool);  // 98
    TS_EVENT(OnRestartButtonHided);  // 99
    // The level loader raises Hide two seconds after the visitor's load has ended, and Show as
    // soon as the level's end is reported.
    TS_EVENT(OnCurtainStateSetted, CurtainControllerState);  // 100: state
    TS_EVENT(OnTattooPackItemUnselected);  // 101
    TS_EVENT(OnFadeCanvasEnabled);  // 102
    TS_EVENT(OnPhotoCaptured);  // 103
    TS_EVENT(OnLevelProgressBarShowed);  // 104
    TS_EVENT(OnLevelProgressBarHided);  // 105
    TS_EVENT(OnStageProgressBarActivityChanged, bool);  // 106: isActive
    TS_EVENT(OnStageProgressBarFillValueAdded, float, float);  // 107: value, duration
    TS_EVENT(OnStageProgressBarShaveBeatStagesFinished);  // 108
    TS_EVENT(OnInkBarShowed);  // 109
    TS_EVENT(OnInkBarHided);  // 110
    TS_EVENT(OnInkBarItemUnselected);  // 111
    TS_EVENT(OnEnvironmentStateChanged, EnvironmentControllerAction, bool);  // 112: action, active
    TS_EVENT(OnCameraSetted, CameraSelectorType);  // 113: type
    TS_EVENT(OnSelectingTattooAreaStarted);  // 114
    TS_QUERY(OnTattooAreaNumberGetted, int);  // 115
    TS_EVENT(OnCameraForFinalPresentationEnabled);  // 116
    TS_EVENT(OnZoomOnCamerasEnabled);  // 117
    TS_EVENT(OnCameraShaked);  // 118
    TS_EVENT(OnCameraLeftTurned);  // 119
    TS_EVENT(OnCameraRightTurned);  // 120
    TS_EVENT(OnEmotionsCameraEnabled);  // 121
    TS_EVENT(OnEmotionsCameraDisabled);  // 122
    TS_EVENT(OnSkinStateChanged, TattooAreaSelectorSkinType, bool);  // 123: skinType, active
    TS_EVENT(OnBodyPartForTattooTextureSaved);  // 124
    TS_EVENT(OnSketchApplyed);  // 125
    TS_EVENT(OnSketchRemoved);  // 126
    // Carries the three numbers of slot 128 plus the colour names and an index. The two slots have
    // separate handler lists, so raising one does not reach the subscribers of the other.
    TS_EVENT(OnTemporaryTattooNumberSetted, int, int, int, PackNames, int);  // 127: packNumber, tattooNumber, tattooSkinTypeNumber, a_colorNames, a_colorNamesIndexTatto
    TS_EVENT(OnTattooNumberSetted, int, int, int);  // 128: packNumber, tattooNumber, tattooSkinTypeNumber
    TS_QUERY(OnTattooPackNumberGetted, int);  // 129
    TS_QUERY(OnTattooNumberGetted, int);  // 130
    TS_QUERY(OnTattoPackColorNamesGetted, PackNames);  // 131
    // A query although its name lacks the Getted ending of the other eight. Like the one above, it
    // is spelled Tatto with one o at the end, which a search by name must match.
    TS_QUERY(OnTattoPackTattoColorIndex, int);  // 132
    TS_EVENT(OnPaintingTattooStageReloaded);  // 133
    // Separate from OnStageFinished, slot 28, which has no payload. The extra letters are part of
    // the name, and this one passes an int.
    TS_EVENT(OnStageFinisheddd, int);  // 134
    TS_EVENT(OnToolCanMoved, bool);  // 135
    TS_EVENT(OnToolStoped, bool);  // 136
    TS_EVENT(OnDirtParticlesSpeedUnlocked, int);  // 137
    TS_EVENT(OnDirtAllParticlesSpeedUnlocked);  // 138
    TS_EVENT(OnSprayShowed);  // 139
    TS_EVENT(OnSprayMoved);  // 140
    TS_EVENT(OnPaintSphereRadiusChanged, float);  // 141: radius
    TS_EVENT(OnTattooMachineShowed);  // 142
    TS_EVENT(OnTattooMachineHided);  // 143
    TS_EVENT(OnTattooMachineWorked);  // 144
    TS_EVENT(OnTattooMachineDidntWorked);  // 145
    TS_EVENT(OnTattooMachineLimitedCollidersTouched);  // 146
    TS_EVENT(OnTattooMachineSpeedIncreased);  // 147
    TS_EVENT(OnTattooMachineSpeedBoosterButtonShowed);  // 148
    TS_EVENT(OnTattooMachineSpeedBoosterButtonHided);  // 149
    TS_EVENT(OnTattooMaskEnabled);  // 150
    TS_EVENT(OnMaskDisabled);  // 151
    TS_EVENT(OnToolRadiusChanged, float);  // 152
    TS_QUERY(OnStartPositionGetted, engine::Vector3);  // 153
    TS_EVENT(OnPaintingTattooMachineShowed);  // 154
    TS_EVENT(OnPaintingTattooMachineHided);  // 155
    TS_EVENT(OnPaintingTattooMachineWorked);  // 156
    TS_EVENT(OnPaintingTattooMachineDidntWorked);  // 157
    TS_EVENT(OnPaintingTattooMachineToolRadiusIncreased);  // 158
    TS_EVENT(OnPaintingToolCanvasShowed);  // 159
    TS_EVENT(OnPaintingToolCanvasHided);  // 160
    TS_EVENT(OnOutlinePaintTattooShowed);  // 161
    TS_EVENT(OnOutlinePaintTattooHided);  // 162
    TS_EVENT(OnPaintTattooHided);  // 163
    TS_EVENT(OnToolInkChanged, engine::Color);  // 164: colorInk
    TS_EVENT(OnTattooFillingToolActivityChanged, bool);  // 165
    TS_EVENT(OnTattooMachineAutoRotated, engine::Vector3, engine::Vector3);  // 166
    // Float and bool convert into each other silently, so arguments in the wrong order still
    // compile: true, 2.5 would arrive as speed 1 and true.
    TS_EVENT(OnTattooMachineMoveSpeedChanged, float, bool);  // 167
};

#undef TS_EVENT
#undef TS_QUERY
