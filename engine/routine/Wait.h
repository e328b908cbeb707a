#pragma once
#include <type_traits>
#include <utility>

#include "engine/core/Time.h"
#include "engine/routine/Routine.h"

namespace engine {

// Awaitables of timed routines. `co_await Wait(1.0f)` waits one second of scaled game time;
// every wait resumes on a later frame than the one it began in (end-of-frame waits excepted):
// the runner does not visit routines started in the current frame, and visits each listed
// routine once a pass.

struct WaitSecondsAwaiter {
    double seconds;
    bool realtime;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        auto& w = h.promise().wait;
        w.kind = realtime ? WaitKind::RealSeconds : WaitKind::Seconds;
        w.until = (realtime ? Time::realtimeSinceStartup() : Time::timeAsDouble()) + seconds;
    }
    void await_resume() const noexcept {}
};

inline WaitSecondsAwaiter Wait(double seconds) { return {seconds, false}; }
inline WaitSecondsAwaiter WaitRealtime(double seconds) { return {seconds, true}; }

struct NextFrameAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait.kind = WaitKind::NextFrame;
    }
    void await_resume() const noexcept {}
};
inline NextFrameAwaiter NextFrame() { return {}; }

struct WaitEndOfFrameAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
inline WaitEndOfFrameAwaiter EndOfFrame() { return {}; }

// g++ 12 destroys temporaries made inside a co_await expression twice when it resumes. What
// a wait is given must therefore be trivially destructible (capture pointers or handles by
// reference, not shared pointers or strings by value); a compile error says so.
template <class F>
struct WaitUntilAwaiter {
    static_assert(std::is_trivially_destructible_v<F>,
                  "a wait's predicate must be trivially destructible: capture by reference or pointer");
    F predicate;
    bool expected;  // resume when predicate() == expected
    bool await_ready() { return static_cast<bool>(predicate()) == expected; }
    void await_suspend(Routine::Handle h) const noexcept {
        auto& w = h.promise().wait;
        w.kind = WaitKind::Predicate;
        w.context = this;
        w.predicate = [](const void* ctx) {
            auto* self = static_cast<WaitUntilAwaiter*>(const_cast<void*>(ctx));
            return static_cast<bool>(self->predicate()) == self->expected;
        };
    }
    void await_resume() const noexcept {}
};

// Resumes once `predicate()` is true (checked once a frame, after Update; at once when it
// already holds).
template <class F>
WaitUntilAwaiter<F> WaitUntil(F predicate) { return {std::move(predicate), true}; }
template <class F>
WaitUntilAwaiter<F> WaitWhile(F predicate) { return {std::move(predicate), false}; }

// Waits for anything with `bool isDone() const` (load handles, asynchronous scene loads) kept
// by the routine itself, or for another started routine.
template <class Op>
auto WaitFor(const Op& op) {
    const Op* p = &op;
    return WaitUntil([p] { return p->isDone(); });
}
// A temporary handle would be destroyed twice by the compiler bug above: keep it in a variable.
template <class Op>
auto WaitFor(Op&& op) -> std::enable_if_t<!std::is_lvalue_reference_v<Op>, void> = delete;
inline auto WaitFor(RoutineHandle h) {
    return WaitUntil([h] { return !h.IsRunning(); });
}

}  // namespace engine
