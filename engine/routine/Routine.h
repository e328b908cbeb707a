#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace engine {

class Component;

// What a suspended routine waits for. Kept inside the coroutine's promise, so a co_await never
// allocates.
// Done marks a routine that ended or was stopped: never resumed again, freed after the pass.
enum class WaitKind : uint8_t { None, Seconds, RealSeconds, NextFrame, EndOfFrame, Predicate, Child, Done };

struct WaitState {
    WaitKind kind = WaitKind::None;
    union {
        double until = 0;       // game or real time at which a timed wait is over
        uint64_t endFrame;      // frame at whose end an end-of-frame wait is over
        const void* context;    // the awaiter a predicate wait asks
    };
    bool (*predicate)(const void*) = nullptr;
};

// A timed routine: a C++20 coroutine that waits with `co_await Wait(0.5f)` and friends. It is
// move-only and owns its frame; start it with Component::StartCoroutine (or RoutineRunner).
// g++ 12 destroys temporaries made inside a co_await expression twice: give awaited routines
// and waits variables or trivially destructible values, never temporaries such as a lambda
// capturing a shared pointer or a std::string built in place.
class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };

    // Bookkeeping of a started routine; it lives in the outermost routine's own frame, so the
    // runner's per-frame pass touches nothing but the frames it resumes.
    struct State {
        Handle root;
        Handle leaf;        // innermost routine, the one whose wait is checked
        uint32_t slot = 0;  // index in the runner's list, which holds the leaf
        bool done = false;
        uint64_t id = 0;
        const Component* owner = nullptr;
    };

    struct promise_type {
        // What the per-frame pass reads comes first, next to the frame's resume pointer.
        WaitState wait;
        State own;               // used when this routine is the outermost one
        State* state = nullptr;  // points into the outermost routine's promise
        Handle parent;           // the routine awaiting this one, if any

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() noexcept;
    };

    Routine() = default;
    explicit Routine(Handle h) : _h(h) {}
    Routine(Routine&& o) noexcept : _h(std::exchange(o._h, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (_h) _h.destroy();
            _h = std::exchange(o._h, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (_h) _h.destroy();
    }

    bool valid() const { return static_cast<bool>(_h); }
    bool done() const { return !_h || _h.done(); }
    Handle release() { return std::exchange(_h, {}); }

    // Awaiting another routine runs it inside this one until it ends.
    bool await_ready() const noexcept { return !_h || _h.done(); }
    std::coroutine_handle<> await_suspend(Handle awaiting) noexcept;
    void await_resume() const noexcept {}

private:
    Handle _h;
};

// Identifies a started routine; reads as not running once it ended or was stopped.
struct RoutineHandle {
    uint64_t id = 0;
    bool IsRunning() const;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

}  // namespace engine
