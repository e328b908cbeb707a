/*
 * Runs posted tasks and recurring tickers from one engine Update hook, and registered resets at
 * engine shutdown. Everything sits in LoopState, whose constructor installs the hooks, so the
 * first access in an engine context wires up the loop. Each pass runs the due tasks first and the
 * tickers after them.
 */
#include "engine/platform/PlatformLoop.h"

#include <algorithm>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

struct Task {
    PlatformLoop::TaskId id;
    double due;
    std::function<void()> fn;
};

void RunDue();
void ResetAll();

struct LoopState {
    std::vector<Task> tasks;
    // Starts at 1, which leaves 0 free for callers to mean no task.
    PlatformLoop::TaskId nextId = 1;
    std::vector<std::function<void()>> tickers;
    std::vector<std::function<void()>> resets;

    LoopState() {
        Engine::AddHook(FramePhase::Update, RunDue, 100);
        Engine::OnShutdown(ResetAll);
    }
};

LoopState& L() { return EngineContext::Current().Get<LoopState>(); }

void RunDue() {
    auto& l = L();
    const double now = Time::realtimeSinceStartup();
    // Take the due tasks out first: a task may post or cancel others.
    std::vector<Task> due;
    for (auto it = l.tasks.begin(); it != l.tasks.end();) {
        // The margin absorbs rounding: a task due at 0.1 + 0.2 is a hair above 0.3 and still runs
        // when the clock reads 0.3.
        if (it->due <= now + 1e-9) {
            due.push_back(std::move(*it));
            it = l.tasks.erase(it);
        } else {
            ++it;
        }
    }
    std::stable_sort(due.begin(), due.end(), [](const Task& a, const Task& b) { return a.due < b.due; });
    for (auto& t : due)
        if (t.fn) t.fn();
    // Copied because a ticker may create a service that adds its own ticker, which could
    // reallocate the vector. The new one starts on the next pass.
    auto tickers = l.tickers;
    for (auto& t : tickers) t();
}

void ResetAll() {
    auto& l = L();
    // Cleared before the resets, so no pending callback outlives the resources they release.
    l.tasks.clear();
    auto resets = l.resets;
    for (auto& r : resets) r();
}

}  // namespace

void PlatformLoop::Ensure() { L(); }

double PlatformLoop::Now() { return Time::realtimeSinceStartup(); }

PlatformLoop::TaskId PlatformLoop::Post(double delaySeconds, std::function<void()> fn) {
    Ensure();
    auto& l = L();
    TaskId id = l.nextId++;
    // Negative delays count as 0. A task posted by a running task waits for the next pass, since
    // the due list is already taken.
    l.tasks.push_back({id, Now() + std::max(0.0, delaySeconds), std::move(fn)});
    return id;
}

bool PlatformLoop::Cancel(TaskId id) {
    auto& tasks = L().tasks;
    auto it = std::find_if(tasks.begin(), tasks.end(), [id](const Task& t) { return t.id == id; });
    if (it == tasks.end()) return false;
    tasks.erase(it);
    return true;
}

bool PlatformLoop::IsPending(TaskId id) {
    auto& tasks = L().tasks;
    return std::any_of(tasks.begin(), tasks.end(), [id](const Task& t) { return t.id == id; });
}

double PlatformLoop::SecondsUntil(TaskId id) {
    for (auto& t : L().tasks)
        if (t.id == id) return std::max(0.0, t.due - Now());
    return 0;
}

void PlatformLoop::AddTicker(std::function<void()> fn) { L().tickers.push_back(std::move(fn)); }
void PlatformLoop::AddReset(std::function<void()> fn) { L().resets.push_back(std::move(fn)); }
size_t PlatformLoop::PendingCount() { return L().tasks.size(); }

}  // namespace engine
