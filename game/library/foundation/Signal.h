#pragma once
#include <functional>
#include <utility>

#include "engine/core/CallbackList.h"

namespace ZelkoTools {

// A library event: handlers added and removed by token, raised synchronously on the main
// thread. The engine's callback list rules hold: a raise runs the handlers present when it began;
// one removed during it is skipped if it has not run yet, one added during it waits for the next.
template <class... Args>
class Signal {
public:
    using Handler = std::function<void(Args...)>;

    Signal() = default;
    Signal(const Signal&) : Signal() {}  // copies (cloned components) start with no listeners
    Signal& operator=(const Signal&) { return *this; }

    // Returns the token that removes this handler again.
    int Subscribe(Handler handler) { return static_cast<int>(_list.Add(std::move(handler), nullptr, nullptr)); }

    void Unsubscribe(int token) {
        if (token > 0) _list.RemoveKey(static_cast<uint32_t>(token));
    }

    bool HasSubscribers() const { return !_list.empty(); }
    size_t SubscriberCount() const { return _list.size(); }
    void Clear() { _list.Clear(); }

    void Raise(Args... args) const {
        _list.Dispatch([&](const auto& e) {
            if (e.fn) e.fn(args...);
        });
    }
    void operator()(Args... args) const { Raise(args...); }

private:
    engine::CallbackList<Handler> _list;
};

}  // namespace ZelkoTools
