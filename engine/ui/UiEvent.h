#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/ObjectRegistry.h"

namespace engine::ui {

// A widget's listener list (a button's click, a slider's value change). Listeners are plain
// functions (AddListener returns an id to remove them by) or (instance, member function)
// delegates; a delegate on an engine object is skipped once that object is destroyed.
// Invoke calls the listeners present when it starts; one removed while it runs is skipped if it
// has not run yet, one added while it runs waits for the next Invoke. Invoking allocates nothing.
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
        int id = ++_nextId;
        _entries.push_back(std::make_unique<Entry>(Entry{id, std::move(fn), nullptr, nullptr, {}}));
        return id;
    }

    template <auto Method, class T>
    int AddListener(T* instance) {
        if (!instance) return 0;
        int id = ++_nextId;
        Entry e{id, nullptr, instance, reinterpret_cast<const void*>(&MethodTag<Method>::tag), {}};
        if constexpr (std::is_base_of_v<Object, T>) e.owner = static_cast<const Object*>(instance)->id();
        e.fn = [instance, owner = e.owner](Args... args) {
            if (owner.generation != 0 && !ObjectRegistry::Resolve(owner)) return;
            (instance->*Method)(args...);
        };
        _entries.push_back(std::make_unique<Entry>(std::move(e)));
        return id;
    }

    // Removing an id or a delegate that is not there does nothing.
    void RemoveListener(int id) {
        for (auto& e : _entries)
            if (e->id == id && e->id != 0) {
                Drop(*e);
                return;
            }
    }

    // Removes the most recently added matching delegate.
    template <auto Method, class T>
    void RemoveListener(T* instance) {
        const void* tag = reinterpret_cast<const void*>(&MethodTag<Method>::tag);
        for (size_t i = _entries.size(); i-- > 0;)
            if (_entries[i]->id != 0 && _entries[i]->instance == instance && _entries[i]->method == tag) {
                Drop(*_entries[i]);
                return;
            }
    }

    void RemoveAllListeners() {
        for (auto& e : _entries)
            if (e->id != 0) {
                e->id = 0;
                ++_holes;
            }
        if (_depth == 0) Compact();
    }

    size_t listenerCount() const {
        size_t n = 0;
        for (auto& e : _entries) n += e->id != 0;
        return n;
    }

    void Invoke(Args... args) {
        ++_depth;
        const size_t n = _entries.size();
        for (size_t i = 0; i < n && i < _entries.size(); ++i) {
            Entry* e = _entries[i].get();  // entries stay put until the outermost Invoke ends
            if (e->id != 0) e->fn(args...);
        }
        if (--_depth == 0 && _holes) Compact();
    }

private:
    template <auto Method>
    struct MethodTag {
        static inline char tag = 0;
    };
    struct Entry {
        int id;
        Fn fn;
        const void* instance;
        const void* method;
        ObjectId owner;
    };

    void Drop(Entry& e) {
        if (e.id == 0) return;
        e.id = 0;
        ++_holes;
        if (_depth == 0) Compact();
    }
    void Compact() {
        std::erase_if(_entries, [](const std::unique_ptr<Entry>& e) { return e->id == 0; });
        _holes = 0;
    }

    std::vector<std::unique_ptr<Entry>> _entries;
    int _nextId = 0;
    int _depth = 0;
    size_t _holes = 0;
};

}  // namespace engine::ui
