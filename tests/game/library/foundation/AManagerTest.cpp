/*
 * Tests the AManager base through two small singletons: creation on first use, refusal of a second
 * instance, clean-up, and survival of a scene load. The hooks of TestSingleton write their names
 * to a shared list, which lets a test check which ran and in what order. Several checks fall on
 * both sides of a Step, because the instance reference and the object it belongs to do not go at
 * the same moment.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/testing/Harness.h"
#include "game/library/foundation/AManager.h"

namespace {

// Outlives the single test, so a test that reads it must clear it first.
std::vector<std::string> g_calls;

// Passing itself as the template argument gives the class an instance slot and an init event apart
// from those of SurvivingSingleton.
class TestSingleton : public ZelkoTools::AManager<TestSingleton> {
public:
    void Init() override { g_calls.push_back("Init"); }
    void OnDestroyRoutine() override { g_calls.push_back("OnDestroyRoutine"); }
};

class SurvivingSingleton : public ZelkoTools::AManager<SurvivingSingleton> {
public:
    bool DontDOnLoad() const override { return true; }
};

}  // namespace

TEST(AManager, IWithNoInstanceCreatesAnObjectNamedAfterTheClass) {
    engine::testing::Harness h;
    g_calls.clear();
    EXPECT_FALSE(TestSingleton::Exist());
    int raised = 0;
    // Subscribed before I() because the event is raised while the instance is being created; a
    // later subscriber would miss it.
    int token = TestSingleton::e_onInitComplete.Subscribe([&] { ++raised; });
    TestSingleton* inst = TestSingleton::I();
    ASSERT_NE(inst, nullptr);
    EXPECT_EQ(inst->gameObject()->name(), "TestSingleton");
    EXPECT_TRUE(inst->m_initialized);
    EXPECT_TRUE(TestSingleton::Exist());
    EXPECT_EQ(TestSingleton::I(), inst);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"Init"}));
    // The event is static and outlives this test, while the lambda refers to a local counter, so
    // it must not stay subscribed.
    TestSingleton::e_onInitComplete.Unsubscribe(token);
    EXPECT_FALSE(TestSingleton::e_onInitComplete.HasSubscribers());
}

TEST(AManager, ASecondInstanceDestroysItselfAndLogs) {
    engine::testing::Harness h;
    g_calls.clear();
    TestSingleton* first = TestSingleton::I();
    auto* other = engine::GameObject::Create("Another");
    other->AddComponent<TestSingleton>();
    // The message is there at once, within AddComponent, whereas the object's removal needs the
    // step below.
    EXPECT_TRUE(h.LogContains("[ERROR] Two singletons at a time!"));
    h.Step();
    EXPECT_EQ(engine::GameObject::Find("Another"), nullptr);
    EXPECT_EQ(TestSingleton::I(), first);
    // Only the first one initialised; the newcomer still ran its destroy routine.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"Init", "OnDestroyRoutine"}));
}

TEST(AManager, DestroyClearsTheInstanceAndADestroyedObjectCountsAsAbsent) {
    engine::testing::Harness h;
    TestSingleton::I();
    TestSingleton::Destroy(false);
    // Checked before the step: the instance counts as gone as soon as Destroy returns, even if its
    // object is removed later.
    EXPECT_FALSE(TestSingleton::Exist());
    h.Step();
    EXPECT_EQ(engine::GameObject::Find("TestSingleton"), nullptr);

    TestSingleton* again = TestSingleton::I();
    // Goes round the manager's own Destroy, so Exist has to notice that the object behind its
    // reference is dead.
    engine::Object::DestroyImmediate(again->gameObject());
    EXPECT_FALSE(TestSingleton::Exist());
    EXPECT_NE(TestSingleton::I(), nullptr);  // a new one
    TestSingleton::Destroy(true);
    EXPECT_FALSE(TestSingleton::Exist());
}

TEST(AManager, OnlyDontDOnLoadInstancesSurviveASceneLoad) {
    engine::testing::Harness h;
    // The scene is empty, so nothing in it can create a TestSingleton again and hide the loss of
    // the old one.
    engine::SceneManager::Register("Empty", 5, [](engine::Scene&) {});
    TestSingleton::I();
    SurvivingSingleton* keep = SurvivingSingleton::I();
    engine::SceneManager::LoadScene("Empty");
    h.Step(2);
    EXPECT_FALSE(TestSingleton::Exist());
    EXPECT_TRUE(SurvivingSingleton::Exist());
    EXPECT_EQ(SurvivingSingleton::I(), keep);
}
