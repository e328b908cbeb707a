/*
 * Checks scene loading frame by frame: a scene is registered with a function that fills it, a load
 * is requested, and the harness is stepped so that SceneManager can carry the load out. The tests
 * look for the new scene after a step, not right after the request. Async loads are followed
 * through the AsyncOperation they return, which also decides whether activation may happen.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/routine/Wait.h"
#include "engine/testing/Harness.h"

using namespace engine;

TEST(SceneLoad, AsyncLoadStopsAtNineTenthsUntilActivationIsAllowed) {
    engine::testing::Harness h;
    SceneManager::Register("Game", 2, [](Scene&) { GameObject::Create("GameRoot"); });
    AsyncOperation op = SceneManager::LoadSceneAsync(2);
    op.SetAllowSceneActivation(false);
    // Ten frames are given although a single one is enough once activation is allowed, so the load
    // is seen to wait at 0.9 and not just to be slow.
    h.Step(10);
    EXPECT_FLOAT_EQ(op.progress(), 0.9f);
    EXPECT_FALSE(op.isDone());
    EXPECT_EQ(GameObject::Find("GameRoot"), nullptr);
    bool completed = false;
    op.OnCompleted([&] { completed = true; });
    op.SetAllowSceneActivation(true);
    h.Step();
    EXPECT_TRUE(op.isDone());
    EXPECT_TRUE(completed);
    EXPECT_FLOAT_EQ(op.progress(), 1.0f);
    EXPECT_NE(GameObject::Find("GameRoot"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex(), 2);
}

TEST(SceneLoad, AsyncLoadActivatesByItselfWhenAllowed) {
    engine::testing::Harness h;
    SceneManager::Register("Game", 2, [](Scene&) {});
    AsyncOperation op = SceneManager::LoadSceneAsync("Game");
    EXPECT_TRUE(h.RunUntil([&] { return op.isDone(); }, 1.0));
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Game");
}

TEST(SceneLoad, UnknownScenesAreRefusedWithALogLine) {
    engine::testing::Harness h;
    EXPECT_FALSE(SceneManager::LoadScene("Nowhere"));
    EXPECT_FALSE(SceneManager::LoadScene(42));
    AsyncOperation op = SceneManager::LoadSceneAsync("Nowhere");
    EXPECT_TRUE(op.isDone()) << "waiters on a load that can never happen are not left hanging";
    // Two of the three requests carry this name; the one for index 42 does not add to the count.
    EXPECT_EQ(h.LogCount("Nowhere"), 2u);
    h.Step();
}

TEST(SceneLoad, TimeSinceLevelLoadRestartsWithEachLoad) {
    engine::testing::Harness h;
    SceneManager::Register("A", 0, [](Scene&) {});
    h.RunSeconds(1.0);
    SceneManager::LoadScene("A");
    h.Step();
    EXPECT_NEAR(Time::timeSinceLevelLoad(), 0.0f, 1e-6f);
    h.RunSeconds(0.5);
    EXPECT_NEAR(Time::timeSinceLevelLoad(), 0.5f, 1e-3f);
}

TEST(SceneLoad, RoutinesOfTheOldSceneEndWithIt) {
    engine::testing::Harness h;
    struct Waiter : Component {
        bool* finished;
        Routine Run() {
            co_await Wait(5.0);
            *finished = true;
        }
    };
    bool finished = false;
    SceneManager::Register("A", 0, [&](Scene&) {
        auto* w = GameObject::Create("W")->AddComponent<Waiter>();
        w->finished = &finished;
    });
    SceneManager::Register("B", 1, [](Scene&) {});
    SceneManager::LoadScene("A");
    h.Step();
    auto* w = GameObject::Find("W")->GetComponent<Waiter>();
    w->StartCoroutine(w->Run());
    SceneManager::LoadScene("B");
    // Six seconds exceed the five second wait, so a routine that outlived its object would have
    // set the flag by now. The flag lives in the test and can be read after the component is gone.
    h.RunSeconds(6.0);
    EXPECT_FALSE(finished);
}
