#pragma once
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/CallbackList.h"
#include "engine/core/Object.h"
#include "engine/platform/Subscription.h"

namespace engine {

// A platform callback list. Listeners connect either with a token they keep (dropping it
// disconnects) or with an owner object: such a listener is skipped and removed once its owner
// is destroyed. The engine's callback list rules hold: an emit runs the list as it began, a
// listener whose token is dropped during it is not called.
template <class... Args>
class Signal {
public:
    using Fn = std::function<void(Args...)>;

    [[nodiscard]] Subscription Connect(Fn fn) {
        auto connected = std::make_shared<bool>(true);
        if (!fn) {
            *connected = false;
            return Subscription(connected);
        }
        const uint32_t key = _list.Add(
            [connected, fn = std::move(fn)](Args... args) {
                if (*connected) fn(args...);
            },
            nullptr, nullptr);
        _tokens.push_back({key, connected});
        return Subscription(connected);
    }
    // Lives as long as `owner` does; a null owner connects nothing.
    void Connect(const Object* owner, Fn fn) {
        if (!owner || !fn) return;
        _list.Add(std::move(fn), owner, nullptr, owner->id());
    }
    void Emit(Args... args) {
        ++_depth;
        _list.Dispatch([&](const auto& e) { e.fn(args...); });
        if (--_depth == 0) Sweep();
    }
    size_t size() const {
        size_t dropped = 0;
        for (auto& t : _tokens) dropped += *t.connected ? 0 : 1;
        return _list.liveCount() - dropped;
    }
    void Clear() {
        for (auto& t : _tokens) *t.connected = false;
        _tokens.clear();
        _list.Clear();
    }

private:
    struct Token {
        uint32_t key;
        std::shared_ptr<bool> connected;
    };
    // Forgets dropped tokens and dead owners once no emit runs.
    void Sweep() {
        std::erase_if(_tokens, [this](const Token& t) {
            if (*t.connected) return false;
            _list.RemoveKey(t.key);
            return true;
        });
        _list.Prune();
    }
    CallbackList<Fn> _list;
    std::vector<Token> _tokens;
    int _depth = 0;
};

}  // namespace engine
