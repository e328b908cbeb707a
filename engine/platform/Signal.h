#pragma once
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/platform/Subscription.h"

namespace engine {

// A platform callback list. Listeners connect either with a token they keep (dropping it
// disconnects) or with an owner object: such a listener is skipped and removed once its owner
// is destroyed. An emit runs a snapshot, so listeners may connect and disconnect during it.
template <class... Args>
class Signal {
public:
    using Fn = std::function<void(Args...)>;

    [[nodiscard]] Subscription Connect(Fn fn) {
        auto slot = std::make_shared<Slot>();
        slot->fn = std::move(fn);
        _slots.push_back(slot);
        return Subscription(slot->connected);
    }
    // Lives as long as `owner` does; a null owner connects nothing.
    void Connect(const Object* owner, Fn fn) {
        if (!owner) return;
        auto slot = std::make_shared<Slot>();
        slot->fn = std::move(fn);
        slot->owner = owner->id();
        slot->owned = true;
        _slots.push_back(slot);
    }
    void Emit(Args... args) {
        auto snapshot = _slots;
        for (auto& s : snapshot)
            if (s->live()) s->fn(args...);
        std::erase_if(_slots, [](const std::shared_ptr<Slot>& s) { return !s->live(); });
    }
    size_t size() const {
        size_t n = 0;
        for (auto& s : _slots) n += s->live() ? 1 : 0;
        return n;
    }
    void Clear() {
        for (auto& s : _slots) *s->connected = false;
        _slots.clear();
    }

private:
    struct Slot {
        Fn fn;
        std::shared_ptr<bool> connected = std::make_shared<bool>(true);
        ObjectId owner;
        bool owned = false;
        bool live() const { return *connected && fn && (!owned || ObjectRegistry::Resolve(owner) != nullptr); }
    };
    std::vector<std::shared_ptr<Slot>> _slots;
};

}  // namespace engine
