/*
 * Checks that destroying a component is enough to silence it, both as a handler in a raise already
 * running and as the answerer of a query. Handlers write to a shared log, and one of them destroys
 * another object in the middle of a raise.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/testing/Harness.h"
#include "game/core/EventBus.h"

namespace {

// A component that follows the bus convention: subscribed while enabled.
struct Subscriber : engine::Component {
    Event<int>* slot = nullptr;
    std::vector<std::string>* log = nullptr;
    engine::GameObject* toDestroy = nullptr;
    // Subscribes here because the slot is not yet known when the component is added; OnDisable
    // undoes it.
    void Use(Event<int>* s, std::vector<std::string>* l) {
        slot = s;
        log = l;
        slot->Subscribe<&Subscriber::Handle>(this);
    }
    void Handle(int v) {
        log->push_back(name() + ":" + std::to_string(v));
        // The pointer is cleared as it is read, so the second raise does not destroy the same
        // object again.
        if (toDestroy) engine::Object::DestroyImmediate(std::exchange(toDestroy, nullptr));
    }
    void OnDisable() override {
        // The slot is still null if the component is disabled before Use.
        if (slot) slot->Unsubscribe<&Subscriber::Handle>(this);
    }
};

Subscriber* Make(const char* name, Event<int>* slot, std::vector<std::string>* log) {
    auto* s = engine::GameObject::Create(name)->AddComponent<Subscriber>();
    s->SetName(name);
    s->Use(slot, log);
    return s;
}

}  // namespace

TEST(EventBus, AHandlerDestroyedByAnEarlierHandlerOfTheSameRaiseIsNotCalled) {
    Event<int> slot("Test");  // outlives the scene: its components unsubscribe when it closes
    std::vector<std::string> log;
    engine::testing::Harness h;
    auto* first = Make("first", &slot, &log);
    auto* doomed = Make("doomed", &slot, &log);
    Make("last", &slot, &log);
    first->toDestroy = doomed->gameObject();  // as a singleton's immediate destroy of a duplicate does
    // Although doomed was in the list when this raise began, it gets no call: a snapshot keeps a
    // handler that was merely unsubscribed, but not one whose object is dead.
    slot.Raise(1);
    slot.Raise(2);
    EXPECT_EQ(log, (std::vector<std::string>{"first:1", "last:1", "first:2", "last:2"}));
}

TEST(EventBus, AQueryWhoseAnswererWasDestroyedHasNoAnswer) {
    struct Answerer : engine::Component {
        int Answer() { return 7; }
    };
    engine::testing::Harness h;
    Query<int> query("TestQuery");
    auto* a = engine::GameObject::Create("a")->AddComponent<Answerer>();
    query.Subscribe<&Answerer::Answer>(a);  // never unsubscribed: only its death tells
    EXPECT_EQ(query.TryAsk(), 7);
    engine::Object::DestroyImmediate(a->gameObject());
    EXPECT_FALSE(query.TryAsk().has_value());
}
