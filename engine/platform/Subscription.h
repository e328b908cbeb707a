#pragma once
#include <functional>
#include <memory>
#include <utility>

namespace engine {

// Keeps a connection to a platform signal alive; dropping (or resetting) it disconnects, so a
// component that holds one as a member can never be called after it is gone.
class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::weak_ptr<bool> connected) : _connected(std::move(connected)) {}
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    Subscription(Subscription&& o) noexcept : _connected(std::move(o._connected)) {}
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            reset();
            _connected = std::move(o._connected);
        }
        return *this;
    }
    ~Subscription() { reset(); }

    void reset() {
        if (auto flag = _connected.lock()) *flag = false;
        _connected.reset();
    }
    bool connected() const {
        auto flag = _connected.lock();
        return flag && *flag;
    }

private:
    std::weak_ptr<bool> _connected;
};

}  // namespace engine
