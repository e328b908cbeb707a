#pragma once
#include <cstdint>
#include <functional>

#include "engine/core/EngineContext.h"

namespace engine {

// Delivers the platform services' asynchronous answers on the main thread, in the Update phase
// of the frame, timed by unscaled game time (so fixed-step runs repeat exactly). Its state and
// every service's live in the engine context: made on first use, hooked into that engine, and
// gone when it shuts down (pending work dropped, registered resets run first).
class PlatformLoop {
public:
    using TaskId = uint64_t;

    // Runs `fn` at the first frame hook at least `delaySeconds` of unscaled time from now (0: the
    // next hook pass). Tasks due at the same time run in the order they were posted.
    static TaskId Post(double delaySeconds, std::function<void()> fn);
    static bool Cancel(TaskId id);
    static bool IsPending(TaskId id);
    // Unscaled seconds until the task runs (0 when due or unknown).
    static double SecondsUntil(TaskId id);

    // Called every frame hook pass (services that poll: notification times, worker results).
    // Registered for the current engine context.
    static void AddTicker(std::function<void()> fn);
    // Called at the current engine's shutdown, after pending tasks are dropped.
    static void AddReset(std::function<void()> fn);

    // Makes sure the frame hook is installed for the current engine context.
    static void Ensure();

    // A service's state in the engine context; `onMade` runs when a context makes it (to add
    // the service's ticker or reset).
    template <class T>
    static T& ServiceState(void (*onMade)() = nullptr) {
        auto& ctx = EngineContext::Current();
        if (T* s = ctx.Find<T>()) [[likely]] return *s;
        Ensure();
        T& s = ctx.Get<T>();
        if (onMade) onMade();
        return s;
    }
    static double Now();
    static size_t PendingCount();
};

}  // namespace engine
