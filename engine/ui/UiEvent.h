#pragma once
#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>

#include "engine/core/CallbackList.h"
#include "engine/core/Object.h"

namespace engine::ui {

// A widget's listener list (a button's click, a slider's value change). Listeners are plain
// functions (AddListener returns an id to remove them by) or (instance, member function)
// delegates; the engine's callback list rules hold: a delegate on an engine object is skipped
// once that object is destroyed, a function removed while Invoke runs is skipped if it has not run
// yet, one added while it runs waits for the next Invoke. Invoking allocates nothing.
template <class... Args>
class UiEvent {
public:
    using Fn = std::function<void(Args...)>;

    UiEvent() = default;
    // Listeners are wiring, not settings: a cloned widget starts with none.
    UiEvent(const UiEvent&) {}
    UiEvent& operator=(const UiEvent&) { return *this; }

    int AddListener(Fn fn) {
        if (!fn) return 0;
        return static_cast<int>(_list.Add(std::move(fn), nullptr, nullptr));
    }

    template <auto Method, class T>
    int AddListener(T* instance) {
        if (!instance) return 0;
        ObjectId owner;
        if constexpr (std::is_base_of_v<Object, T>) owner = static_cast<const Object*>(instance)->id();
        Fn fn = [instance](Args... args) { (instance->*Method)(args...); };
        return static_cast<int>(_list.Add(std::move(fn), instance, &MethodTag<Method>::tag, owner));
    }

    // Removing an id or a delegate that is not there does nothing.
    void RemoveListener(int id) {
        if (id > 0) _list.RemoveKey(static_cast<uint32_t>(id));
    }

    // Removes the most recently added matching delegate.
    template <auto Method, class T>
    void RemoveListener(T* instance) {
        _list.RemoveLast(instance, &MethodTag<Method>::tag);
    }

    void RemoveAllListeners() { _list.Clear(); }

    size_t listenerCount() const { return _list.size(); }

    void Invoke(Args... args) {
        _list.Dispatch([&](const auto& e) { e.fn(args...); });
    }

private:
    template <auto Method>
    struct MethodTag {
        static inline char tag = 0;
    };

    CallbackList<Fn> _list;
};

}  // namespace engine::ui
