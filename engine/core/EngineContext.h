#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// Everything one run of the engine keeps: the loop's own state and that of every service
// library (routines, input, tweens, preferences, the platform stand-ins). Each service's state
// is made in the current context on first use and destroyed with it, newest first.
// Engine::Init adopts the current context (what was set up before it stays); Engine::Shutdown
// destroys it, so the next run (and every test harness) starts from fresh state.
class EngineContext {
public:
    EngineContext(const EngineContext&) = delete;
    EngineContext& operator=(const EngineContext&) = delete;

    // The context of the running engine; one is made when none exists.
    static EngineContext& Current() { return s_current ? *s_current : Make(); }
    // Null when no context exists: for work that has nothing to do without one.
    static EngineContext* IfExists() { return s_current; }
    // Destroys the current context and everything in it.
    static void Destroy();

    // The state of type T in this context, default-constructed on first use.
    template <class T>
    T& Get() {
        const size_t index = IndexOf<T>();
        if (_slots[index].ptr) [[likely]]
            return *static_cast<T*>(_slots[index].ptr);
        return *static_cast<T*>(Store(index, new T(), [](void* p) { delete static_cast<T*>(p); }));
    }
    // The state of type T when it has been made, else null.
    template <class T>
    T* Find() {
        const size_t index = IndexOf<T>();
        return static_cast<T*>(_slots[index].ptr);
    }

    // The state of type T in the current context when both exist, else null: for paths (a
    // destructor, say) that must not make a context or a state just to leave it.
    template <class T>
    static T* FindInCurrent() {
        return s_current ? s_current->Find<T>() : nullptr;
    }

    // Counts contexts made in this process, so a cache can tell a new one from the old.
    uint64_t serial() const { return _serial; }

private:
    EngineContext();
    ~EngineContext();
    static EngineContext& Make();
    static size_t NextIndex();
    template <class T>
    static size_t IndexOf() {
        static const size_t index = NextIndex();  // one slot per kind of state, for every context
        return index;
    }
    void* Store(size_t index, void* ptr, void (*destroy)(void*));

    struct Slot {
        void* ptr = nullptr;
        void (*destroy)(void*) = nullptr;
    };
    static constexpr size_t kMaxServices = 96;
    Slot _slots[kMaxServices];
    std::vector<size_t> _made;  // slot indices in the order they were made
    uint64_t _serial = 0;
    static inline EngineContext* s_current = nullptr;
};

}  // namespace engine
