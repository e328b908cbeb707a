#pragma once
#include <cstdint>
#include <functional>

namespace engine {

// Delivers the platform services' asynchronous answers on the main thread, in the Update phase
// of the frame, timed by unscaled game time (so fixed-step runs repeat exactly). It hooks into
// the engine lazily after each Init and, at engine shutdown, drops pending work and resets every
// service that registered a reset.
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
    // Registered once for the life of the process.
    static void AddTicker(std::function<void()> fn);
    // Called at every engine shutdown, after pending tasks are dropped.
    static void AddReset(std::function<void()> fn);

    // Makes sure the frame hook is installed for the current engine generation.
    static void Ensure();
    static double Now();
    static size_t PendingCount();
};

}  // namespace engine
