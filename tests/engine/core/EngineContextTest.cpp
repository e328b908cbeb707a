#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/EngineContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/ShareSheet.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/routine/Wait.h"
#include "engine/testing/Harness.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {

struct Forever : Component {
    // The frame keeps `keep` alive for as long as the routine lives.
    static Routine Run(std::shared_ptr<int> keep) {
        while (keep) co_await NextFrame();
    }
};

}  // namespace

// What one run leaves behind (a routine, a tween, a held finger, a share) is gone in the next,
// and a handle from the old run does not reach what the new run made in its place.
TEST(EngineContext, EveryRunStartsFromFreshState) {
    engine::testing::Harness h;
    auto* go = GameObject::Create("Holder");
    auto* holder = go->AddComponent<Forever>();
    auto token = std::make_shared<int>(1);
    std::weak_ptr<int> captured = token;
    holder->StartCoroutine(Forever::Run(std::move(token)));
    float value = 0;
    Tween old = Tweens::To(&value, 1.0f, 10.0f);
    h.Press({10, 10});
    ASSERT_TRUE(ShareSheet().SetText("a tattoo").Share());
    h.Step(2);
    ASSERT_FALSE(captured.expired());
    ASSERT_EQ(RoutineRunner::Count(), 1u);
    ASSERT_TRUE(Input::GetMouseButton(0));
    DeviceFacts handheld;
    handheld.handheld = true;
    DeviceInfo::Set(handheld);
    Screen::SetDpi(300);

    const float before = value;
    h.Restart();
    EXPECT_FALSE(DeviceInfo::facts().handheld) << "what a platform file told one run is not the next run's device";
    EXPECT_EQ(Screen::dpi(), 96.0f);
    EXPECT_EQ(RoutineRunner::Count(), 0u);
    EXPECT_TRUE(captured.expired()) << "the routine's frame is freed with its run";
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_TRUE(ShareSheet::History().empty());
    float other = 0;
    Tween fresh = Tweens::To(&other, 1.0f, 10.0f);
    EXPECT_TRUE(fresh.IsActive());
    EXPECT_FALSE(old.IsActive()) << "a tween handle of the previous run stays dead";
    h.Step(2);
    EXPECT_EQ(value, before) << "nothing of the previous run writes any more";
    EXPECT_GT(other, 0);
}

// Hooks a service adds before Init (it was used while setting up) run in the engine that
// starts next; the frame phases run in their documented order.
TEST(EngineContext, HooksAddedBeforeInitRunInTheNextEngineInPhaseOrder) {
    std::vector<int> order;
    {
        engine::testing::Harness h;  // an engine ran and shut down: the next one starts fresh
    }
    Engine::AddHook(FramePhase::EndOfFrame, [&] { order.push_back(3); });
    Engine::AddHook(FramePhase::Input, [&] { order.push_back(1); });
    Engine::AddHook(FramePhase::Routines, [&] { order.push_back(2); });
    engine::testing::Harness h;
    h.Step();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    h.Restart();
    order.clear();
    h.Step();
    EXPECT_TRUE(order.empty()) << "hooks belong to the run that added them";
}

namespace {
struct Counted {
    Counted() { ++made; }
    ~Counted() { ++gone; }
    static inline int made = 0, gone = 0;
};
}  // namespace

TEST(EngineContext, StateIsMadeOnFirstUseAndDestroyedWithTheContext) {
    EngineContext::Destroy();
    EXPECT_EQ(EngineContext::Current().Find<Counted>(), nullptr);
    Counted& a = EngineContext::Current().Get<Counted>();
    EXPECT_EQ(&a, &EngineContext::Current().Get<Counted>());
    EXPECT_EQ(Counted::made, 1);
    EngineContext::Destroy();
    EXPECT_EQ(Counted::gone, 1);
    EXPECT_EQ(EngineContext::IfExists(), nullptr);
    EngineContext::Current().Get<Counted>();
    EXPECT_EQ(Counted::made, 2);
    EngineContext::Destroy();
}
