/*
 * Runs the start-up preloader in simulated time, with analytics present, and follows it past the
 * ad timeout into a tiny game scene. That scene creates nothing but GameRoot, so finding this
 * object proves the load.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/testing/Harness.h"
#include "game/analytics/AnalyticsManager.h"
#include "game/analytics/AppMetricaComp.h"
#include "game/scenes/ScenePreloader.h"

namespace {

// With no ad manager the start-up scene gives up on ads after its timeout, starts the analytics
// itself and still loads the game scene.
TEST(ScenePreloader, WithoutAdsTheStartUpSceneStartsTheAnalyticsAndLoadsTheGame) {
    engine::testing::Harness h;
    engine::SceneManager::Register("Game", ScenePreloader::LOADABLE_SCENE_INDEX,
                                   [](engine::Scene&) { engine::GameObject::Create("GameRoot"); });
    auto* analytics = engine::GameObject::Create("AnalyticsManager");
    auto* manager = analytics->AddComponent<AnalyticsManager>();
    analytics->AddComponent<AppMetricaComp>();
    auto* go = engine::GameObject::Create("Loading");
    // The object stays inactive while the two fields are set, so the preloader starts with the
    // short timeout and not with its default.
    go->SetActive(false);
    auto* preloader = go->AddComponent<ScenePreloader>();
    preloader->_isPreloadingScene = true;
    preloader->_adsReadyTimeout = 0.5f;
    go->SetActive(true);

    // 0.3 s is still inside the 0.5 s timeout, so the analytics must not have started yet.
    h.RunSeconds(0.3);
    EXPECT_FALSE(manager->initialized());
    ASSERT_TRUE(h.RunUntil([] { return engine::GameObject::Find("GameRoot") != nullptr; }, 5));
    EXPECT_TRUE(h.LogContains("[Quorvel] The ad manager is not ready after 0.5 s; the game goes on without ads"));
    EXPECT_TRUE(h.LogContains("[Quorvel] AppMetrica is INITIALIZED!"));
}

}  // namespace
