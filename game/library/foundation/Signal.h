#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace ZelkoTools {

// A library event: handlers added and removed by token, raised synchronously. The handler list
// is copy-on-write behind an atomic pointer, so adding and removing are compare-and-swap loops
// and a raise runs a snapshot (handlers may add or remove themselves while it runs).
template <class... Args>
class Signal {
public:
    using Handler = std::function<void(Args...)>;

    Signal() : _list(std::make_shared<const List>()) {}
    Signal(const Signal&) : Signal() {}  // copies (cloned components) start with no listeners
    Signal& operator=(const Signal&) { return *this; }

    // Returns the token that removes this handler again.
    int Subscribe(Handler handler) {
        int token = _nextToken.fetch_add(1) + 1;
        auto current = _list.load();
        for (;;) {
            auto next = std::make_shared<List>(*current);
            next->push_back({token, std::make_shared<Handler>(std::move(handler))});
            std::shared_ptr<const List> desired = next;
            if (_list.compare_exchange_weak(current, desired)) return token;
            handler = std::move(*next->back().fn);
        }
    }

    void Unsubscribe(int token) {
        auto current = _list.load();
        for (;;) {
            auto next = std::make_shared<List>();
            for (const auto& e : *current)
                if (e.token != token) next->push_back(e);
            if (next->size() == current->size()) return;
            std::shared_ptr<const List> desired = next;
            if (_list.compare_exchange_weak(current, desired)) return;
        }
    }

    bool HasSubscribers() const { return !_list.load()->empty(); }
    size_t SubscriberCount() const { return _list.load()->size(); }
    void Clear() { _list.store(std::make_shared<const List>()); }

    void Raise(Args... args) const {
        auto snapshot = _list.load();
        for (const auto& e : *snapshot) (*e.fn)(args...);
    }
    void operator()(Args... args) const { Raise(args...); }

private:
    struct Entry {
        int token;
        std::shared_ptr<Handler> fn;
    };
    using List = std::vector<Entry>;
    std::atomic<std::shared_ptr<const List>> _list;
    std::atomic<int> _nextToken{0};
};

}  // namespace ZelkoTools
