#pragma once
#include <functional>
#include <type_traits>
#include <utility>

#include "engine/core/Object.h"

namespace engine {

// A one-shot answer to an asynchronous request. Given an owner, it is dropped without a call
// when the owner has been destroyed by the time the answer arrives.
template <class... Args>
class OwnedCallback {
public:
    OwnedCallback() = default;
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, OwnedCallback> &&
                                                std::is_invocable_v<F&, Args...>>>
    OwnedCallback(F&& fn, const Object* owner = nullptr)  // NOLINT: a function converts implicitly
        : _fn(std::forward<F>(fn)) {
        if (owner) {
            _owner = owner->id();
            _owned = true;
        }
    }
    // True when there is a function and its owner (if any) is still alive.
    bool live() const { return _fn && (!_owned || ObjectRegistry::Resolve(_owner) != nullptr); }
    // Calls the function when live; answers whether it was called.
    bool operator()(Args... args) const {
        if (!live()) return false;
        _fn(args...);
        return true;
    }

private:
    std::function<void(Args...)> _fn;
    ObjectId _owner;
    bool _owned = false;
};

}  // namespace engine
