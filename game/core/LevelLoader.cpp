/*
 * Runs a level's opening and its end. Awake reads the saved level number and count, then
 * LoadVisitor picks and loads a visitor and times the opening through events, which goes on even
 * when the load fails. The end arrives as an event, saves the next number and count, and loads the
 * transition scene a second later. The saved values are what the next loader's Awake starts from.
 */
#include "game/core/LevelLoader.h"

#include "engine/core/ForcedDraws.h"
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/routine/Wait.h"
#include "engine/tween/Tweens.h"
#include "game/core/EventBus.h"
#include "game/core/LevelAnalytics.h"
#include "game/core/LevelPrefs.h"

void LevelLoader::Awake() {
    _levelNumber = engine::PlayerPrefs::GetInt(LevelPrefs::LEVEL_NUMBER_KEY, LevelPrefs::DEFAULT_LEVEL_NUMBER);
    _levelCount = engine::PlayerPrefs::GetInt(LevelPrefs::LEVEL_COUNT_KEY, LevelPrefs::DEFAULT_LEVEL_COUNT);
    // Swaps the odds of girl and boy on levels whose number is a multiple of the threshold; a
    // chance of 0.7, for example, would become 0.3.
    if (_levelNumber % LEVEL_THRESHOLD == 0) _probabilityPercentage = 1.0f - _probabilityPercentage;
    StartCoroutine(LoadVisitor());
}

void LevelLoader::OnEnable() {
    EventBus::OnStartLevelDataSended.Subscribe<&LevelLoader::SendLevelStartData>(this);
    EventBus::OnFinishLevelDataSended.Subscribe<&LevelLoader::SendLevelFinishData>(this);
}

void LevelLoader::OnDisable() {
    engine::Tweens::KillAll(false);
    EventBus::OnStartLevelDataSended.Unsubscribe<&LevelLoader::SendLevelStartData>(this);
    EventBus::OnFinishLevelDataSended.Unsubscribe<&LevelLoader::SendLevelFinishData>(this);
    if (engine::GameObject* visitor = _currentVisitor.get()) visitor->SetActive(false);
    _currentVisitor.reset();
    // Released last, after the visitor made from this prefab has been switched off and let go.
    _visitorPrefabAsyncLoadOperation.Release();
}

engine::Routine LevelLoader::LoadVisitor() {
    const float r = engine::Random::Value();
    bool girl = _probabilityPercentage > r;
    // The random value above is drawn even when the choice is pinned, so pinning does not shift
    // the draws that follow.
    if (auto forced = engine::ForcedDraws::Forced("visitor")) girl = *forced == 1;  // a pinned draw
    _resourcePath = std::string(VISITOR_PREFAB_PATH) + (girl ? FIRST_VISITOR_NAME : SECOND_VISITOR_NAME);
    _visitorPrefabAsyncLoadOperation = engine::Assets::LoadAssetAsync<engine::GameObject>(_resourcePath);
    co_await engine::WaitFor(_visitorPrefabAsyncLoadOperation);
    if (engine::GameObject* prefab = _visitorPrefabAsyncLoadOperation.Result()) {
        engine::GameObject* visitor = engine::GameObject::Instantiate(prefab, transform());
        _currentVisitor = visitor;
        if (visitor) visitor->SetActive(true);
    } else {
        engine::Log::Warning("The visitor template '{}' could not be loaded; the level goes on without a visitor",
                             _resourcePath);
    }
    co_await engine::Wait(2);
    EventBus::OnCurtainStateSetted.Raise(CurtainControllerState::Hide);
    co_await engine::Wait(0.15);
    EventBus::OnVisitorAnimChanged.Raise(VisitorAnimationSelectorAnimation::WalkToTable);
    co_await engine::Wait(1);
    EventBus::OnStartCanvasShowed.Raise();
}

void LevelLoader::SendLevelStartData() {
    _levelTimer = engine::Time::time();
    if (auto* sender = LevelAnalytics::Current()) sender->SendLevelStartDataEvent(_levelNumber, _levelCount);
}

void LevelLoader::SendLevelFinishData(bool isLevelPassed) {
    // One end per level: a second report would advance the saved level twice.
    if (_levelFinished) {
        // The first end has already raised _levelNumber, so one less names the level that ended.
        engine::Log::Warning("Level {} has already ended; the second end is ignored", _levelNumber - 1);
        return;
    }
    _levelFinished = true;
    EventBus::OnCurtainStateSetted.Raise(CurtainControllerState::Show);
    EventBus::OnMusicVolumeChanged.Raise(0.35f, 1.0f);
    // The count goes up before the report and the level number after it. Ending level 5 at count 7
    // reports level 5 with count 8, then saves level 6 and count 8.
    ++_levelCount;
    if (auto* sender = LevelAnalytics::Current())
        sender->SendLevelFinishDataEvent(_levelNumber, _levelCount, isLevelPassed, engine::Time::time() - _levelTimer);
    ++_levelNumber;
    engine::PlayerPrefs::SetInt(LevelPrefs::LEVEL_NUMBER_KEY, _levelNumber);
    engine::PlayerPrefs::SetInt(LevelPrefs::LEVEL_COUNT_KEY, _levelCount);
    engine::PlayerPrefs::Save();
    engine::Log::Info("Level {} finished (count {}); level {} is next", _levelNumber - 1, _levelCount, _levelNumber);
    // The delay of one second equals the duration sent with the music change above, so the scene
    // is not replaced before that time is over.
    StartCoroutine(ReloadAfterDelay());
}

engine::Routine LevelLoader::ReloadAfterDelay() {
    co_await engine::Wait(1);
    ReloadScene();
}

void LevelLoader::ReloadScene() {
    // Ends the running tweens before the scene changes, so that none goes on working on objects of
    // the old scene.
    engine::Tweens::KillAll(false);
    engine::SceneManager::LoadScene(TRANSITION_SCENE);
}
