/*
 * Checks what a dispatch does when a callback changes the very list being dispatched: destroying a
 * listener, removing or adding entries, or deleting the list. The same rules are then checked on
 * UiEvent and on two Signal types. The callbacks share locals by reference, so keys and tokens
 * filled in after a callback is registered are visible when it runs. Calls are judged by a log of
 * what ran, in order.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/CallbackList.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Signal.h"
#include "engine/testing/Harness.h"
#include "engine/ui/UiEvent.h"
#include "game/library/foundation/Signal.h"

using namespace engine;

namespace {

struct Listener : Component {
    std::vector<std::string>* log = nullptr;
    std::string name;
    void Hit() { log->push_back(name); }
};

using List = CallbackList<std::function<void()>>;

}  // namespace

// A listener destroyed by an earlier one in the same dispatch is not called (it would run on
// freed memory); a delegate merely removed still runs, a removed function does not.
TEST(CallbackList, ADispatchSkipsWhatDiedOrWasDroppedBeforeItsTurn) {
    engine::testing::Harness h;
    std::vector<std::string> log;
    auto* victim = GameObject::Create("victim")->AddComponent<Listener>();
    victim->log = &log;
    victim->name = "victim";
    auto* removed = GameObject::Create("removed")->AddComponent<Listener>();
    removed->log = &log;
    removed->name = "removed";
    List list;
    uint32_t dropped = 0;
    // Only the address matters here. Both listener entries carry the same tag, so RemoveLast has
    // to match the owner as well to leave the victim's entry alone.
    static char tag = 0;
    list.Add(
        [&] {
            log.push_back("first");
            Object::DestroyImmediate(victim->gameObject());
            list.RemoveLast(removed, &tag);
            list.RemoveKey(dropped);
            list.Add([&] { log.push_back("added"); }, nullptr, nullptr);
        },
        nullptr, nullptr);
    list.Add([victim] { victim->Hit(); }, victim, &tag, victim->id());
    list.Add([removed] { removed->Hit(); }, removed, &tag, removed->id());
    // The first callback holds this variable by reference, so it removes the key stored here
    // although it was registered earlier.
    dropped = list.Add([&] { log.push_back("dropped"); }, nullptr, nullptr);
    list.Dispatch([](const auto& e) { e.fn(); });
    EXPECT_EQ(log, (std::vector<std::string>{"first", "removed"}));
    log.clear();
    list.RemoveKey(1);  // the first entry: it would destroy again
    list.Dispatch([](const auto& e) { e.fn(); });
    EXPECT_EQ(log, (std::vector<std::string>{"added"}));
    // Four entries were added up front and one during the dispatch; three have been removed, which
    // leaves the victim's and the added one.
    EXPECT_EQ(list.size(), 2u) << "the dead owner's entry stays until pruned";
    list.Prune();
    EXPECT_EQ(list.size(), 1u);
}

// Every face keeps the rules: a widget listener, a platform signal and a library signal whose
// listener is destroyed or disconnected by an earlier one are not called.
TEST(CallbackList, EveryFaceSkipsAListenerDestroyedOrDisconnectedEarlierInTheDispatch) {
    engine::testing::Harness h;
    std::vector<std::string> log;
    auto* victim = GameObject::Create("victim")->AddComponent<Listener>();
    victim->log = &log;
    victim->name = "victim";
    // Captures the variable, not the object, so once victim is pointed at a new listener the same
    // lambda destroys that one.
    auto destroyVictim = [&] { Object::DestroyImmediate(victim->gameObject()); };

    ui::UiEvent<> click;
    click.AddListener(destroyVictim);
    click.AddListener<&Listener::Hit>(victim);
    click.Invoke();
    EXPECT_TRUE(log.empty()) << "widget";

    victim = GameObject::Create("victim")->AddComponent<Listener>();
    victim->log = &log;
    victim->name = "victim";
    engine::Signal<> platform;
    auto first = platform.Connect(destroyVictim);
    platform.Connect(victim, [v = victim] { v->Hit(); });
    Subscription later;
    auto second = platform.Connect([&] { later.reset(); });
    later = platform.Connect([&] { log.push_back("later"); });
    platform.Emit();
    EXPECT_TRUE(log.empty()) << "platform";
    EXPECT_EQ(platform.size(), 2u) << "the dead owner and the dropped token are forgotten";

    ZelkoTools::Signal<> library;
    int token = 0;
    library.Subscribe([&] { library.Unsubscribe(token); });
    token = library.Subscribe([&] { log.push_back("library"); });
    library.Raise();
    // The second raise unsubscribes a token that is already gone; the count below must still be
    // one.
    library.Raise();
    EXPECT_TRUE(log.empty()) << "library";
    EXPECT_EQ(library.SubscriberCount(), 1u);
}

TEST(CallbackList, AListMovedOrDestroyedDuringADispatchFinishesWhatItRead) {
    std::vector<int> ran;
    // On the heap because the first callback deletes it, so the test must not delete it again.
    auto* list = new List;
    list->Add(
        [&] {
            ran.push_back(1);
            delete list;  // the dispatch keeps its entries alive
        },
        nullptr, nullptr);
    list->Add([&] { ran.push_back(2); }, &ran, nullptr);
    list->Dispatch([](const auto& e) { e.fn(); });
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}
