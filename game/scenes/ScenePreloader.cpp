/*
 * Picks a delay, waits it out and then loads the game scene asynchronously. With
 * `_isPreloadingScene` set, `Start` goes through `WaitForAds`, which hands over to `Transition`
 * once the ads are ready or the time is up; otherwise `Transition` runs at once.
 */
#include "game/scenes/ScenePreloader.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/routine/Wait.h"
#include "game/ads/AdsManager.h"
#include "game/analytics/AnalyticsManager.h"

void ScenePreloader::Start() {
    if (_isPreloadingScene) {
        _delayToTransition = 1;
        StartCoroutine(WaitForAds());
    } else {
        _delayToTransition = 0.25f;
        StartCoroutine(Transition());
    }
}

engine::Routine ScenePreloader::WaitForAds() {
    const float giveUpAt = engine::Time::time() + _adsReadyTimeout;
    co_await engine::WaitUntil([giveUpAt] { return AdsManager::Ready() || engine::Time::time() >= giveUpAt; });
    // The wait ends for either of two reasons, so readiness is asked again to tell a timeout from
    // success.
    if (!AdsManager::Ready()) {
        engine::Log::Warning("[Quorvel] The ad manager is not ready after {} s; the game goes on without ads",
                             _adsReadyTimeout);
        // The analytics normally start with the ad network; without it they start here.
        if (AnalyticsManager* analytics = AnalyticsManager::Exists() ? AnalyticsManager::Instance() : nullptr)
            if (analytics->bUseAutoInit && !analytics->initialized()) analytics->Init();
    }
    co_await Transition();
}

engine::Routine ScenePreloader::Transition() {
    co_await engine::Wait(_delayToTransition);
    _asyncOperation = engine::SceneManager::LoadSceneAsync(LOADABLE_SCENE_INDEX);
    // Set only once `_asyncOperation` holds the load, because `loadProgress()` reads the operation
    // as soon as this is true.
    _loadStarted = true;
    if (!_isPreloadingScene) co_return;
    while (!_asyncOperation.isDone()) {
        // Raw progress 0.45 gives 0.5; 0.9 and above give 1.
        if (engine::Animator* a = _animator.get())
            a->SetFloat("Progress", std::clamp(_asyncOperation.progress() / 0.9f, 0.0f, 1.0f));
        co_await engine::NextFrame();
    }
}
