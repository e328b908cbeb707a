#pragma once
#include <cstddef>
#include <type_traits>

#include "engine/core/Object.h"
#include "game/core/EventSlot.h"
#include "game/core/HandlerList.h"

// Payload values travel by value when they are cheap to copy, by const reference otherwise.
template <class T>
using EventParam = std::conditional_t<std::is_scalar_v<T>, T, const T&>;

// A notification slot of the event bus: a list of (instance, member function) handlers that a raise
// calls in registration order with the payload. A handler on a component that has been destroyed
// is never called, even when it was destroyed by an earlier handler of the same raise.
// Main thread only.
//
//   EventBus::OnMovementChanged.Subscribe<&TattooMachine::ChangeMovement>(this);
//   EventBus::OnMovementChanged.Raise(true);
//   EventBus::OnMovementChanged.Unsubscribe<&TattooMachine::ChangeMovement>(this);
template <class... Args>
class Event final : public EventSlot {
public:
    using Thunk = void (*)(void*, EventParam<Args>...);

    explicit Event(const char* name) : EventSlot(name, false) {}

    // Appends the handler; subscribing it twice makes it run twice per raise.
    template <auto Method, class C>
    void Subscribe(C* instance) {
        _list.Add(&Call<Method, C>, static_cast<void*>(instance), &Tag<Method>, OwnerOf(instance));
    }
    // Removes the last registration of this (instance, method); nothing when there is none.
    template <auto Method, class C>
    bool Unsubscribe(C* instance) {
        return _list.RemoveLast(static_cast<void*>(instance), &Tag<Method>);
    }
    template <auto Method, class C>
    std::size_t CountOf(C* instance) const {
        return _list.Count(static_cast<void*>(instance), &Tag<Method>);
    }

    // A plain function with a context pointer, for code that is not a component (tools, tests).
    void SubscribeFunction(void* context, Thunk fn) {
        _list.Add(fn, context, reinterpret_cast<const void*>(fn));
    }
    bool UnsubscribeFunction(void* context, Thunk fn) {
        return _list.RemoveLast(context, reinterpret_cast<const void*>(fn));
    }

    // Runs every handler registered when the raise begins. Handlers may subscribe, unsubscribe and
    // raise during it; changes to this slot take effect from the next raise.
    void Raise(EventParam<Args>... args) {
        _list.Dispatch([&](const auto& e) { e.fn(const_cast<void*>(e.instance), args...); });
    }

    std::size_t subscriberCount() const override { return _list.size(); }

    bool AddWatcher(EventWatcher* w) override {
        _list.Add(&CallWatcher, w, &WatcherTag);
        return true;
    }
    bool RemoveWatcher(EventWatcher* w) override { return _list.RemoveLast(w, &WatcherTag); }

    // Forgets every handler (tests only; components unsubscribe themselves).
    void ClearForTests() { _list.Clear(); }

private:
    template <class C>
    static engine::ObjectId OwnerOf(C* instance) {
        if constexpr (std::is_base_of_v<engine::Object, C>) return instance ? static_cast<const engine::Object*>(instance)->id() : engine::ObjectId{};
        else return {};
    }
    template <auto Method, class C>
    static void Call(void* instance, EventParam<Args>... args) {
        (static_cast<C*>(instance)->*Method)(args...);
    }
    static void CallWatcher(void* w, EventParam<Args>...) {
        auto* watcher = static_cast<EventWatcher*>(w);
        if (watcher->fn) watcher->fn(watcher->context);
    }
    // One distinct address per handler operation (variables are never folded together).
    template <auto Method>
    static constexpr char Tag = 0;
    static constexpr char WatcherTag = 0;

    HandlerList<Thunk> _list;
};
