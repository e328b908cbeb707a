/*
 * Checks the delivery rules of events and queries: call order, subscription changes made while a
 * raise is running, answers with and without an answerer, and the declared contents of the shared
 * bus. Handlers append to a common vector, so one comparison with an expected list shows both who
 * ran and in what order. Slots made for a test carry names beginning with Test, which lets the
 * check of the bus's contents filter them out of the slot registry. The scene tests create a
 * Harness before any object and see that enabling, disabling and reloading keep the registrations
 * in step.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/testing/Harness.h"
#include "game/core/EventBus.h"

namespace {

// Each test uses a private slot so the shared bus stays untouched.
struct Recorder {
    // Borrowed and shared between recorders, so the calls of several handlers interleave in one
    // list. It must be set before a handler runs, because OnValue dereferences it unchecked. The
    // tests fill these members by brace initialisation, so their order here matters.
    std::vector<std::string>* log = nullptr;
    std::string name;
    Event<int>* slot = nullptr;
    void OnValue(int v) { log->push_back(name + ":" + std::to_string(v)); }
    // Changes the subscriber list while the slot is still walking it. Logging comes first, so the
    // entry shows that the call happened even though the registration is gone afterwards.
    void UnsubscribeSelf(int v) {
        OnValue(v);
        slot->Unsubscribe<&Recorder::UnsubscribeSelf>(this);
    }
    Recorder* toAdd = nullptr;
    void SubscribeOther(int v) {
        OnValue(v);
        slot->Subscribe<&Recorder::OnValue>(toAdd);
    }
    void RaiseNested(int v) {
        OnValue(v);
        // The test for 1 ends the recursion: the nested raise passes 2, which is logged and goes
        // no deeper.
        if (v == 1) slot->Raise(2);
    }
};

TEST(EventBus, RaisingAnEmptySlotDoesNothing) {
    Event<int> slot("Test");
    EXPECT_FALSE(slot.HasSubscribers());
    slot.Raise(1);  // must simply return
}

TEST(EventBus, HandlersRunInRegistrationOrderAndTwiceWhenSubscribedTwice) {
    std::vector<std::string> log;
    Event<int> slot("Test");
    Recorder a{&log, "a"}, b{&log, "b"};
    slot.Subscribe<&Recorder::OnValue>(&a);
    slot.Subscribe<&Recorder::OnValue>(&b);
    // The same object and method a second time is a separate registration, not a duplicate to be
    // merged, so a runs both before and after b.
    slot.Subscribe<&Recorder::OnValue>(&a);
    slot.Raise(7);
    EXPECT_EQ(log, (std::vector<std::string>{"a:7", "b:7", "a:7"}));
}

TEST(EventBus, UnsubscribeRemovesTheLastMatchingRegistrationOnly) {
    std::vector<std::string> log;
    Event<int> slot("Test");
    Recorder a{&log, "a"}, b{&log, "b"};
    slot.Subscribe<&Recorder::OnValue>(&a);
    slot.Subscribe<&Recorder::OnValue>(&b);
    slot.Subscribe<&Recorder::OnValue>(&a);
    // The list a, b, a becomes a, b. Removing the first match instead would leave b, a and turn
    // the log around, which is why b sits between the two registrations.
    EXPECT_TRUE(slot.Unsubscribe<&Recorder::OnValue>(&a));
    slot.Raise(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a:1", "b:1"}));
    // Another operation of the same instance, or a handler never added, changes nothing.
    EXPECT_FALSE(slot.Unsubscribe<&Recorder::UnsubscribeSelf>(&a));
    Recorder c{&log, "c"};
    EXPECT_FALSE(slot.Unsubscribe<&Recorder::OnValue>(&c));
    // Both failed removals must leave the list as it was: three registrations less the one removed
    // above.
    EXPECT_EQ(slot.subscriberCount(), 2u);
}

TEST(EventBus, AHandlerThatUnsubscribesItselfRunsOnceInThatRaiseAndNotInTheNext) {
    std::vector<std::string> log;
    Event<int> slot("Test");
    Recorder a{&log, "a", &slot}, b{&log, "b", &slot};
    slot.Subscribe<&Recorder::UnsubscribeSelf>(&a);
    slot.Subscribe<&Recorder::OnValue>(&b);
    // Here a removes itself while b is still waiting its turn. If the raise walked the live list
    // by index, b would slide into a's place and be skipped; the expected b:1 rules that out.
    slot.Raise(1);
    slot.Raise(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a:1", "b:1", "b:2"}));
}

TEST(EventBus, AHandlerAddedDuringARaiseRunsFromTheNextRaise) {
    std::vector<std::string> log;
    Event<int> slot("Test");
    Recorder a{&log, "a", &slot}, late{&log, "late"};
    a.toAdd = &late;
    slot.Subscribe<&Recorder::SubscribeOther>(&a);
    slot.Raise(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a:1"}));
    // Without this removal the second raise would log a:2 and register late once more.
    slot.Unsubscribe<&Recorder::SubscribeOther>(&a);
    slot.Raise(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a:1", "late:2"}));
}

TEST(EventBus, AHandlerRemovedDuringARaiseStillRunsInThatRaise) {
    // Keeps no log of its own, so the expected list holds the victim's calls alone. It is
    // registered first, which makes the removal happen before the victim's turn in the same raise.
    struct Remover {
        Event<int>* slot;
        Recorder* victim;
        void Handle(int) { slot->Unsubscribe<&Recorder::OnValue>(victim); }
    };
    std::vector<std::string> log;
    Event<int> slot("Test");
    Recorder victim{&log, "victim"};
    Remover r{&slot, &victim};
    slot.Subscribe<&Remover::Handle>(&r);
    slot.Subscribe<&Recorder::OnValue>(&victim);
    slot.Raise(1);
    slot.Raise(2);
    EXPECT_EQ(log, (std::vector<std::string>{"victim:1"}));
}

TEST(EventBus, ANestedRaiseRunsToCompletionInsideTheHandler) {
    std::vector<std::string> log;
    Event<int> slot("Test");
    Recorder a{&log, "a", &slot}, b{&log, "b"};
    slot.Subscribe<&Recorder::RaiseNested>(&a);
    slot.Subscribe<&Recorder::OnValue>(&b);
    // The call stack shows in the log: a logs 1 and raises 2, that inner raise serves a and b in
    // full, and then the outer raise goes on to b with its own value, 1. Queued delivery would
    // have put b:1 before a:2.
    slot.Raise(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a:1", "a:2", "b:2", "b:1"}));
}

TEST(EventBus, ChangesInsideANestedRaiseKeepEveryLevelOnItsOwnSnapshot) {
    // The outer raise subscribes a newcomer and the nested raise removes the first handler:
    // the outer raise still sees its starting list, the nested one the list after the subscribe.
    struct Step {
        Event<int>* slot;
        Recorder* newcomer;
        std::vector<std::string>* log;
        void Handle(int v) {
            log->push_back("step:" + std::to_string(v));
            if (v == 1) {
                // Must come before the nested raise, so that the newcomer is already in the list
                // which the raise of 2 starts from.
                slot->Subscribe<&Recorder::OnValue>(newcomer);
                slot->Raise(2);
            } else {
                slot->Unsubscribe<&Step::Handle>(this);
            }
        }
    };
    std::vector<std::string> log;
    Event<int> slot("Test");
    Recorder tail{&log, "tail"}, newcomer{&log, "new"};
    Step step{&slot, &newcomer, &log};
    slot.Subscribe<&Step::Handle>(&step);
    slot.Subscribe<&Recorder::OnValue>(&tail);
    // The outer raise starts with step, tail. Its first handler appends new and raises 2 over
    // step, tail, new; there step removes itself, yet tail and new still run. Back outside, tail
    // gets 1, while new gets no 1 because it joined after the outer raise began.
    slot.Raise(1);
    EXPECT_EQ(log, (std::vector<std::string>{"step:1", "step:2", "tail:2", "new:2", "tail:1"}));
    log.clear();
    // Both changes have settled by now: step is gone and new follows tail.
    slot.Raise(3);
    EXPECT_EQ(log, (std::vector<std::string>{"tail:3", "new:3"}));
}

struct Answerer {
    int value = 0;
    int Answer() { return value; }
};

TEST(EventBus, AQueryAnswersWithItsAnswerersCurrentValue) {
    engine::testing::Harness h;
    Query<int> q("TestQuery");
    // The two ways of asking differ when nobody answers: TryAsk gives an empty optional, while Ask
    // gives a value-like default and logs the warning looked for below.
    EXPECT_FALSE(q.TryAsk().has_value());
    EXPECT_EQ(q.Ask(), 0);  // no answerer: the documented default, and a warning
    EXPECT_TRUE(h.LogContains("TestQuery was asked with no answerer"));
    Answerer first{4}, last{9};
    q.Subscribe<&Answerer::Answer>(&first);
    EXPECT_EQ(q.Ask(), 4);
    // Changing the field after subscribing shows that the answerer is called on each Ask; an
    // answer stored earlier would still be 4.
    first.value = 5;
    EXPECT_EQ(q.Ask(), 5);
    q.Subscribe<&Answerer::Answer>(&last);
    EXPECT_EQ(q.Ask(), 9);  // several answerers: the last one's value
}

TEST(EventBus, TheContourPathQueryWithNoAnswererYieldsNoPath) {
    engine::testing::Harness h;
    // Guards the premise: a leftover answerer on the shared bus would make the result below say
    // nothing about the unanswered case.
    ASSERT_FALSE(EventBus::OnSplineComputerGetted.HasSubscribers());
    ContourPath p = EventBus::OnSplineComputerGetted.Ask();
    EXPECT_FALSE(p);
}

// The slot names, in order, as the bus declares them, match the numbered table of the design.
TEST(EventBus, DeclaresAllSlotsInTheirOrderWithTheirKinds) {
    const auto& all = EventSlot::All();
    std::vector<const EventSlot*> bus;
    for (const EventSlot* s : all)
        if (s->name().rfind("Test", 0) != 0) bus.push_back(s);
    ASSERT_EQ(bus.size(), 167u);
    // The ends and two inner positions are sampled, so a slot inserted or moved before one of them
    // shifts a checked name even when the total stays right.
    EXPECT_EQ(bus.front()->name(), "OnLightIntensityChanged");
    EXPECT_EQ(bus[26]->name(), "OnNextStageLoaded");
    EXPECT_EQ(bus[133]->name(), "OnStageFinisheddd");
    EXPECT_EQ(bus.back()->name(), "OnTattooMachineMoveSpeedChanged");
    std::vector<std::string> queries;
    for (const EventSlot* s : bus)
        if (s->isQuery()) queries.emplace_back(s->name());
    EXPECT_EQ(queries, (std::vector<std::string>{"OnSplineComputerGetted", "OnVisitorSkinTypeNumberGetted",
                                                  "OnRemainingTimeGetted", "OnTattooAreaNumberGetted",
                                                  "OnTattooPackNumberGetted", "OnTattooNumberGetted",
                                                  "OnTattoPackColorNamesGetted", "OnTattoPackTattoColorIndex",
                                                  "OnStartPositionGetted"}));
    // Compares addresses, so the lookup has to return the bus member itself and not another slot
    // with an equal name.
    EXPECT_EQ(EventSlot::Find("OnSketchApplyed"), &EventBus::OnSketchApplyed);
}

TEST(EventBus, PayloadTypesAreThoseOfTheTable) {
    // These comparisons are settled at compile time: a changed payload type stops the build
    // instead of failing a run. Argument order counts as part of the type.
    static_assert(std::is_same_v<decltype(EventBus::OnSelectedTattooDataSetted),
                                 Event<int, int, std::string, std::string>>);
    static_assert(std::is_same_v<decltype(EventBus::OnTemporaryTattooNumberSetted), Event<int, int, int, PackNames, int>>);
    static_assert(std::is_same_v<decltype(EventBus::OnToolInkChanged), Event<engine::Color>>);
    static_assert(std::is_same_v<decltype(EventBus::OnTattooMachineAutoRotated), Event<engine::Vector3, engine::Vector3>>);
    static_assert(std::is_same_v<decltype(EventBus::OnStartPositionGetted), Query<engine::Vector3>>);
    static_assert(std::is_same_v<decltype(EventBus::OnTattoPackColorNamesGetted), Query<PackNames>>);
    static_assert(std::is_same_v<decltype(EventBus::OnRemainingTimeGetted), Query<float>>);
    // The casts pin enumerator values, so inserting an enumerator earlier in one of these lists
    // shows up here. The number need not follow the name: twelfth is 13.
    EXPECT_EQ(static_cast<int>(CameraSelectorType::Presentation), 14);
    EXPECT_EQ(static_cast<int>(PackNames::twelfth), 13);
    EXPECT_EQ(static_cast<int>(AudioEffect::AccrueHeartsTextValue), 11);
    EXPECT_EQ(EnumName(AdsInvokerCallingPoint::Before_Cleaning), "Before_Cleaning");
    EXPECT_EQ(EnumName(static_cast<SharePopupCallPath>(5)), "");
}

// A component that keeps the usual rule: subscribed while enabled.
class Listener : public engine::Component {
public:
    // The method and object named here must match those in OnDisable exactly, since removal looks
    // for that pair.
    void OnEnable() override { EventBus::OnAlbumShowed.Subscribe<&Listener::Handle>(this); }
    void OnDisable() override { EventBus::OnAlbumShowed.Unsubscribe<&Listener::Handle>(this); }
    void Handle() { ++calls; }
    int calls = 0;
};

TEST(EventBus, AfterASceneReloadOnlyTheNewScenesEnabledComponentsAreSubscribed) {
    engine::testing::Harness h;
    engine::SceneManager::Register("BusScene", 50, [](engine::Scene&) {
        engine::GameObject::Create("A")->AddComponent<Listener>();
        auto* off = engine::GameObject::Create("Off");
        off->AddComponent<Listener>();
        // The object is switched off after its Listener is attached, so the expected count of 1
        // requires that deactivation leaves no registration behind.
        off->SetActive(false);
    });
    ASSERT_TRUE(engine::SceneManager::LoadScene("BusScene"));
    h.Step();
    EXPECT_EQ(EventBus::OnAlbumShowed.subscriberCount(), 1u);
    ASSERT_TRUE(engine::SceneManager::LoadScene("BusScene"));
    h.Step();
    // A 2 here would mean that the first scene's Listener outlived the reload on the slot.
    EXPECT_EQ(EventBus::OnAlbumShowed.subscriberCount(), 1u);
    EventBus::OnAlbumShowed.Raise();
    EXPECT_EQ(engine::GameObject::Find("A")->GetComponent<Listener>()->calls, 1);
}

// The one-selected-item group: selecting raises "unselect" first, then registers the new item.
class GroupItem : public engine::Component {
public:
    // Static, so the whole group shares one slot and an item can reach the selected one without
    // knowing it.
    static inline Event<> Unselected{"TestUnselected"};
    void Select() {
        // Without this return, selecting the selected item again would unselect it through its own
        // raise and then register it anew.
        if (selected) return;
        // Has to precede the subscription. In the reverse order the item would hear its own raise
        // and end up unselected, with nothing in the group selected.
        Unselected.Raise();
        selected = true;
        Unselected.Subscribe<&GroupItem::Unselect>(this);
    }
    void Unselect() {
        selected = false;
        Unselected.Unsubscribe<&GroupItem::Unselect>(this);
    }
    bool selected = false;
};

TEST(EventBus, AOneSelectedGroupNeverHoldsTwoHandlers) {
    engine::testing::Harness h;
    auto* a = engine::GameObject::Create("a")->AddComponent<GroupItem>();
    auto* b = engine::GameObject::Create("b")->AddComponent<GroupItem>();
    a->Select();
    b->Select();
    EXPECT_FALSE(a->selected);
    EXPECT_TRUE(b->selected);
    EXPECT_EQ(GroupItem::Unselected.subscriberCount(), 1u);
    b->Select();
    EXPECT_EQ(GroupItem::Unselected.subscriberCount(), 1u);
    EXPECT_TRUE(b->selected);
    // The slot is static and outlives this test, so the last registration is taken off before the
    // objects go away.
    b->Unselect();
}

TEST(EventBus, AWatcherSeesEveryRaiseWithoutItsPayload) {
    Event<int, std::string> slot("TestWatched");
    int seen = 0;
    // A captureless lambda converts to a plain function pointer, so the counter has to travel
    // through the context pointer. The same watcher type fits slots of any payload, as it receives
    // no arguments.
    EventWatcher w{[](void* c) { ++*static_cast<int*>(c); }, &seen};
    ASSERT_TRUE(slot.AddWatcher(&w));
    slot.Raise(1, "x");
    slot.Raise(2, "y");
    EXPECT_TRUE(slot.RemoveWatcher(&w));
    // Raised after the removal, so it must not count: 2 and not 3.
    slot.Raise(3, "z");
    EXPECT_EQ(seen, 2);
}

}  // namespace
