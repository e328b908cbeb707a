#pragma once
#include <cstddef>
#include <optional>
#include <type_traits>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "game/core/EventSlot.h"
#include "game/core/HandlerList.h"

// A query slot of the event bus: the asker gets the value its one answerer computes. With several
// handlers they all run in order and the last one's value is the answer.
//
// Asked with no answerer, Ask() gives the value-initialised answer (0, the enumeration's first
// member, the zero vector, no contour path) and logs a warning; TryAsk() gives no value at all.
template <class T>
class Query final : public EventSlot {
public:
    using Thunk = T (*)(void*);

    explicit Query(const char* name) : EventSlot(name, true) {}

    template <auto Method, class C>
    void Subscribe(C* instance) {
        engine::ObjectId owner;
        if constexpr (std::is_base_of_v<engine::Object, C>)
            if (instance) owner = static_cast<const engine::Object*>(instance)->id();
        _list.Add(&Call<Method, C>, static_cast<void*>(instance), &Tag<Method>, owner);
    }
    template <auto Method, class C>
    bool Unsubscribe(C* instance) {
        return _list.RemoveLast(static_cast<void*>(instance), &Tag<Method>);
    }
    void SubscribeFunction(void* context, Thunk fn) {
        _list.Add(fn, context, reinterpret_cast<const void*>(fn));
    }
    bool UnsubscribeFunction(void* context, Thunk fn) {
        return _list.RemoveLast(context, reinterpret_cast<const void*>(fn));
    }

    // Answered by the last live answerer; none when no answerer lives.
    std::optional<T> TryAsk() {
        std::optional<T> answer;
        _list.Dispatch([&](const auto& e) { answer = e.fn(const_cast<void*>(e.instance)); });
        return answer;
    }

    T Ask() {
        if (auto a = TryAsk()) return *a;
        engine::Log::Warning("{} was asked with no answerer; using the default answer", name());
        return T{};
    }

    std::size_t subscriberCount() const override { return _list.size(); }
    bool AddWatcher(EventWatcher*) override { return false; }
    bool RemoveWatcher(EventWatcher*) override { return false; }
    void ClearForTests() { _list.Clear(); }

private:
    template <auto Method, class C>
    static T Call(void* instance) {
        return (static_cast<C*>(instance)->*Method)();
    }
    template <auto Method>
    static constexpr char Tag = 0;

    HandlerList<Thunk> _list;
};
