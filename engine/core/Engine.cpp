/*
 * Runs the game loop. Component lists, hooks and delayed work sit in one EngineState held by the
 * current EngineContext, and StepWith walks them in a fixed order each frame. Init prepares the
 * data folder, log and clock and marks the state initialized; until then StepWith returns at once.
 * A component enters through QueueStart, gets Start in RunStarts, is then registered for updates,
 * and leaves through UnregisterUpdate. Callbacks may change the lists being walked, so removed
 * entries are emptied first and erased later. Shutdown destroys the context, and references into
 * the state end there.
 */
#include "engine/core/Engine.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/WallClock.h"

#ifndef TS_CONTENT_DIR
// Relative to the working directory; used when the build defines no folder and the config names
// none.
#define TS_CONTENT_DIR "content"
#endif

namespace engine {

void SceneManagerStartEmpty();

namespace {

// An empty fn marks a removed hook; the entry stays until StepWith erases it at the end of a
// frame.
struct Hook {
    int id;
    FramePhase phase;
    int order;
    std::function<void()> fn;
};

struct Deferred {
    Ref<Object> obj;
    // Compared with Time::timeAsDouble(), so it is a point in time and not a delay.
    double at;
};

struct EngineState {
    bool initialized = false;
    // A depth, not a flag: after two pushes and one pop it is 1, and LifecycleSuppressed still
    // answers true.
    int suppressLifecycle = 0;
    EngineConfig config;
    // Raw pointers: a component must leave through UnregisterUpdate before it is freed, or a later
    // pass would call into freed memory.
    std::vector<Component*> updates;  // every enabled, started component
    size_t holes = 0;
    // Those of them with an Update, and with a LateUpdate, in the same order.
    std::vector<Component*> ticks, lates;
    size_t tickHoles = 0, lateHoles = 0;
    // While set, UnregisterUpdate does not compact, because moving entries would make the running
    // pass skip some.
    bool iterating = false;
    // Refs, so a component destroyed before its Start reads as null.
    std::vector<Ref<Component>> starts;
    std::vector<Hook> hooks;
    int nextHook = 1;
    std::vector<std::function<void()>> shutdown;
    std::vector<Deferred> deferred;
    std::chrono::steady_clock::time_point lastFrame;
    bool firstFrame = true;
    int dataLock = -1;  // holds the data folder's lock while running
    std::vector<void (*)(const Component*)> stopListeners;
};

uint64_t g_generation = 0;  // counts Init calls over the process

// A signal handler may write little else than this type; 0 means no signal is waiting.
volatile std::sig_atomic_t g_quitSignal = 0;

// Only stores the number. Logging or quitting here could interrupt code that holds a lock, so
// StepWith does both later.
extern "C" void OnQuitSignal(int sig) { g_quitSignal = sig; }

// Takes the data folder's lock file; false when another running game holds it.
bool LockDataFolder(const std::filesystem::path& dir, int& fd) {
    const auto file = dir / (Application::name() + ".lock");
    fd = Files::OpenForAppend(file, true);
    if (fd < 0) return true;  // cannot lock (read-only folder...): run, as before
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
    // Kept before close, which may change errno.
    const int err = errno;
    ::close(fd);
    fd = -1;
    // Only EWOULDBLOCK means that somebody else has the lock. After other failures, such as a file
    // system without flock, the game runs unlocked with fd at -1.
    if (err != EWOULDBLOCK) return true;
    return false;
}

// Makes the context and the state when absent, which lets hooks be added before Init. The
// reference dies with EngineContext::Destroy.
EngineState& E() { return EngineContext::Current().Get<EngineState>(); }

}  // namespace

// Every enabled component of the running scenes, started or about to start.
std::vector<Ref<Component>> Engine::LiveComponents() {
    // Holds Refs because a callback may destroy a component further down the list; callers test
    // again with get() before calling.
    std::vector<Ref<Component>> live;
    for (Component* c : E().updates)
        if (c) live.emplace_back(c);
    // A queued component that has started may already be in updates; the _started test keeps it
    // from being listed twice.
    for (auto& r : E().starts)
        if (Component* c = r.get(); c && !c->_started) live.emplace_back(c);
    return live;
}

const EngineConfig& Engine::config() { return E().config; }

// Looks with IfExists and Find, so merely asking creates neither a context nor a state.
bool Engine::IsInitialized() {
    EngineContext* ctx = EngineContext::IfExists();
    if (!ctx) return false;
    const EngineState* e = ctx->Find<EngineState>();
    return e && e->initialized;
}

uint64_t Engine::generation() { return g_generation; }

bool Engine::LifecycleSuppressed() {
    EngineContext* ctx = EngineContext::IfExists();
    const EngineState* e = ctx ? ctx->Find<EngineState>() : nullptr;
    return e && e->suppressLifecycle > 0;
}
void Engine::PushSuppressLifecycle() { ++E().suppressLifecycle; }
void Engine::PopSuppressLifecycle() { --E().suppressLifecycle; }

// Adding the same function again does nothing, so it is called once per stop.
void Engine::AddStopListener(void (*listener)(const Component*)) {
    auto& l = E().stopListeners;
    if (std::find(l.begin(), l.end(), listener) == l.end()) l.push_back(listener);
}

// Does nothing without a state, as when a component is destroyed after Shutdown. The loop reads
// the size anew, so a listener added by another one is reached in the same pass.
void Engine::NotifyStopped(const Component* c) {
    EngineContext* ctx = EngineContext::IfExists();
    EngineState* e = ctx ? ctx->Find<EngineState>() : nullptr;
    if (!e) return;
    for (size_t i = 0; i < e->stopListeners.size(); ++i) e->stopListeners[i](c);
}

// A call while running shuts the old run down first. Hooks, shutdown callbacks and stop listeners
// added beforehand are kept; component lists and scheduled destroys are emptied.
void Engine::Init(const EngineConfig& config) {
    if (IsInitialized()) Shutdown();
    // Services set up before Init (hooks, configuration) belong to this run: keep the context.
    auto& e = E();
    e.config = config;
    e.updates.clear();
    e.holes = 0;
    e.ticks.clear();
    e.lates.clear();
    e.tickHoles = e.lateHoles = 0;
    e.starts.clear();
    e.deferred.clear();
    e.firstFrame = true;
    ++g_generation;
    e.suppressLifecycle = 0;

    // Comes before the lock and log files, whose names are built from Application::name().
    Application::SetIdentity(config.appName, config.appTitle);
    std::filesystem::path data = config.dataDir.empty() ? Application::DefaultDataPath() : config.dataDir;
    std::filesystem::path content = config.contentDir.empty() ? std::filesystem::path(TS_CONTENT_DIR) : config.contentDir;
    std::error_code ec;
    std::filesystem::create_directories(data, ec);
    if (ec) Log::Error("Cannot create the data folder {}: {}", data.string(), ec.message());
    Application::Configure(data, content, config.version, config.headless);
    // Locked before Log::OpenFile, so a second game does not open the log that the first one is
    // writing.
    if (config.lockDataDir && !LockDataFolder(data, e.dataLock)) {
        Log::Error("Another {} is running on the data folder {}; close it first. This one exits", Application::name(),
                   data.string());
        Application::Quit();
        return;
    }

    Log::SetStderr(config.logToStderr);
    Log::OpenFile(config.logToFile ? data / "logs" / (Application::name() + ".log") : std::filesystem::path{});
    Time::Reset();
    Screen::SetSize(config.screenWidth, config.screenHeight);
    Screen::ClearSafeArea();
    // The seed is logged below; passing that number back in config.seed gives Random the same
    // start.
    uint64_t seed = config.seed ? *config.seed
                                : static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    Random::Seed(seed);
    // Set before the empty scene is made, so code run by that step sees an initialized engine.
    e.initialized = true;
    SceneManagerStartEmpty();
    Log::Info("Engine started (data {}, seed {})", data.string(), seed);
}

void Engine::Shutdown() {
    if (!IsInitialized()) return;
    auto& e = E();
    // Quit notice to everything still running, then save what must survive.
    for (auto& r : LiveComponents())
        if (Component* c = r.get()) c->OnApplicationQuit();
    RunHooks(FramePhase::Quit);

    SceneManager::Shutdown();
    RunHooks(FramePhase::Shutdown);
    // Moved out, so a callback that itself calls OnShutdown does not invalidate the iterators. In
    // reverse order, a later service closes while the earlier ones it may build on still work.
    auto callbacks = std::move(e.shutdown);
    for (auto it = callbacks.rbegin(); it != callbacks.rend(); ++it) (*it)();
    RunHooks(FramePhase::Closing);
    WallClock::Reset();
    e.initialized = false;
    // Copied because Destroy frees the state that e refers to.
    const int lock = e.dataLock;
    e.dataLock = -1;
    // The next run, or the next test, starts from fresh state.
    EngineContext::Destroy();
    Log::CloseFile();
    // Closing the descriptor releases the lock. It comes last, so another game can take the folder
    // only after the log is closed.
    if (lock >= 0) ::close(lock);
}

void Engine::HandleQuitSignals() {
    struct sigaction sa {};
    sa.sa_handler = OnQuitSignal;
    sa.sa_flags = SA_RESETHAND;  // a second signal ends the process
    sigemptyset(&sa.sa_mask);
    ::sigaction(SIGTERM, &sa, nullptr);
    ::sigaction(SIGINT, &sa, nullptr);
}

// The stable sort keeps the order of adding among equals: hooks 1, 2 and 3 of one phase with
// orders 0, -1 and 0 run as 2, 1, 3.
int Engine::AddHook(FramePhase phase, std::function<void()> fn, int order) {
    auto& e = E();
    int id = e.nextHook++;
    e.hooks.push_back({id, phase, order, std::move(fn)});
    std::stable_sort(e.hooks.begin(), e.hooks.end(), [](const Hook& a, const Hook& b) {
        return a.phase != b.phase ? a.phase < b.phase : a.order < b.order;
    });
    return id;
}

void Engine::RemoveHook(int id) {
    auto& hooks = E().hooks;
    // Erasing here would shift entries under a RunHooks pass that is indexing them, so the
    // function is only emptied. An unknown id is ignored.
    for (auto& h : hooks)
        if (h.id == id) h.fn = nullptr;  // removed after the current pass
}

void Engine::OnShutdown(std::function<void()> fn) { E().shutdown.push_back(std::move(fn)); }

void Engine::RunHooks(FramePhase phase) {
    auto& e = E();
    // Hooks stay sorted by phase (also when one is added during the pass), so a phase's hooks
    // lie together: start at the first and stop past the last.
    const auto first = std::lower_bound(e.hooks.begin(), e.hooks.end(), phase,
                                         [](const Hook& h, FramePhase p) { return h.phase < p; });
    for (size_t i = static_cast<size_t>(first - e.hooks.begin()); i < e.hooks.size() && e.hooks[i].phase <= phase; ++i) {
        if (e.hooks[i].phase != phase || !e.hooks[i].fn) continue;
        // A copy is run because AddHook can reallocate the vector and RemoveHook can empty the
        // stored function while it is executing.
        auto fn = e.hooks[i].fn;  // a hook may add or remove hooks
        fn();
    }
}

namespace {
// The index is kept in the component, so removal needs no search.
void Enlist(std::vector<Component*>& list, int& slot, Component* c) {
    slot = static_cast<int>(list.size());
    list.push_back(c);
}
// Acts only when the entry at slot is this very component, so a second removal changes nothing.
// Nulling the entry leaves the indices of the others valid.
void Unlist(std::vector<Component*>& list, size_t& holes, int& slot, Component* c) {
    if (slot >= 0 && static_cast<size_t>(slot) < list.size() && list[slot] == c) {
        list[slot] = nullptr;
        ++holes;
    }
    slot = -1;
}
// Closes the holes of a list, keeping the order; `slot` says where a component's index is kept.
template <class Slot>
void Compact(std::vector<Component*>& list, size_t& holes, Slot slot) {
    if (holes == 0) return;
    // For example, [A, null, B] becomes [A, B] and B's slot goes from 2 to 1. w never passes r, so
    // no unread entry is overwritten.
    size_t w = 0;
    for (size_t r = 0; r < list.size(); ++r)
        if (Component* c = list[r]) {
            slot(c) = static_cast<int>(w);
            list[w++] = c;
        }
    list.resize(w);
    holes = 0;
}
}  // namespace

void Engine::RegisterUpdate(Component* c) {
    auto& e = E();
    Enlist(e.updates, c->_updateSlot, c);
    if (c->_runsUpdate) Enlist(e.ticks, c->_tickSlot, c);
    if (c->_runsLateUpdate) Enlist(e.lates, c->_lateSlot, c);
}

// With 10 entries in updates and the same 10 in ticks, removing components one by one compacts at
// the sixth, when 2 * 12 > 20.
void Engine::UnregisterUpdate(Component* c) {
    auto& e = E();
    Unlist(e.updates, e.holes, c->_updateSlot, c);
    Unlist(e.ticks, e.tickHoles, c->_tickSlot, c);
    Unlist(e.lates, e.lateHoles, c->_lateSlot, c);
    // Holes are skipped and closed after each pass; closing them at once only once they are
    // most of the lists keeps tearing down a scene of n components from costing n passes.
    if (!e.iterating && 2 * (e.holes + e.tickHoles + e.lateHoles) > e.updates.size() + e.ticks.size() + e.lates.size())
        CompactUpdateList();
}

size_t Engine::UpdateListSize() { return E().updates.size() - E().holes; }

void Engine::CompactUpdateList() {
    auto& e = E();
    Compact(e.updates, e.holes, [](Component* c) -> int& { return c->_updateSlot; });
    Compact(e.ticks, e.tickHoles, [](Component* c) -> int& { return c->_tickSlot; });
    Compact(e.lates, e.lateHoles, [](Component* c) -> int& { return c->_lateSlot; });
}

void Engine::QueueStart(Component* c) { E().starts.emplace_back(c); }

void Engine::ScheduleDestroy(Object* obj, double atTime) { E().deferred.push_back({Ref<Object>(obj), atTime}); }

void Engine::RunStarts() {
    auto& e = E();
    // The queue is moved out first: a component queued by a Start waits for the next RunStarts, so
    // Starts that create components cannot keep one frame going for ever.
    auto batch = std::move(e.starts);
    e.starts.clear();
    for (auto& r : batch) {
        Component* c = r.get();
        // A component queued twice gets one Start. One that is not enabled at this point is
        // dropped and must be queued again.
        if (!c || c->_started || !c->_enabledCalled) continue;
        c->_started = true;
        c->Start();
        // Start may have destroyed or disabled the component, so both are tested again; a slot of
        // 0 or more means it is already listed.
        if (r && c->_enabledCalled && c->_updateSlot < 0) RegisterUpdate(c);
    }
}

void Engine::RunUpdates(bool late) {
    auto& e = E();
    e.iterating = true;
    auto* list = late ? &e.lates : &e.ticks;
    // Fixed up front, so a component registered during the pass waits for the next one. Indexing
    // also survives a reallocation of the vector.
    const size_t n = list->size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = (*list)[i];
        if (!c) continue;
        if (late) c->LateUpdate();
        else c->Update();
    }
    e.iterating = false;
    CompactUpdateList();
}

void Engine::RunDeferredDestroys() {
    auto& e = E();
    if (e.deferred.empty()) return;
    const double now = Time::timeAsDouble();
    std::vector<Deferred> due, later;
    // The margin absorbs rounding: an object due at 0.3 goes when the clock reads 0.2999999999.
    for (auto& d : e.deferred) (d.at <= now + 1e-9 ? due : later).push_back(d);
    // Stored before anything is destroyed, so a ScheduleDestroy made during destruction lands in
    // the new list.
    e.deferred = std::move(later);
    for (auto& d : due)
        if (Object* o = d.obj.get()) Object::DestroyImmediate(o);
}

// The hooks run on pausing only; on resuming, just the components are told.
void Engine::DeliverPause(bool paused) {
    for (auto& r : LiveComponents())
        if (Component* c = r.get()) c->OnApplicationPause(paused);
    if (paused) RunHooks(FramePhase::Pause);
}

void Engine::DeliverFocus(bool focused) {
    for (auto& r : LiveComponents())
        if (Component* c = r.get()) c->OnApplicationFocus(focused);
}

void Engine::Step() {
    auto& e = E();
    double dt;
    if (e.config.fixedStep > 0) {
        dt = e.config.fixedStep;
    } else {
        auto now = std::chrono::steady_clock::now();
        // The first frame has no earlier one to measure from, so it lasts 0 seconds.
        dt = e.firstFrame ? 0.0 : std::chrono::duration<double>(now - e.lastFrame).count();
        e.lastFrame = now;
        // After a stall of 2 seconds the frame lasts 0.1; the other 1.9 are dropped, not caught
        // up, since lastFrame has already moved on.
        dt = std::min(dt, 0.1);  // a stall (debugger, drag of the window) is not a time jump
    }
    e.firstFrame = false;
    StepWith(dt);
}

void Engine::StepWith(double delta) {
    if (!IsInitialized()) return;
    // Read here, outside the handler, where logging is allowed. This frame still runs in full; a
    // loop ends by testing quitRequested, as RunSeconds does.
    if (const int sig = g_quitSignal) {
        g_quitSignal = 0;
        Log::Info("Signal {} received; saving and closing", sig);
        Application::Quit();
    }
    Time::Advance(delta);
    RunHooks(FramePhase::Input);
    // Precedes the updates, so a newly started component gets its first Update in the same frame.
    RunStarts();
    RunUpdates(false);
    RunHooks(FramePhase::Update);
    RunHooks(FramePhase::Routines);
    RunHooks(FramePhase::Tweens);
    RunUpdates(true);
    RunHooks(FramePhase::LateUpdate);
    RunHooks(FramePhase::Cameras);
    RunHooks(FramePhase::Render);
    RunHooks(FramePhase::EndOfFrame);
    // Waits until the render and end-of-frame hooks are done, so an object scheduled for
    // destruction stays usable by them.
    RunDeferredDestroys();
    SceneManager::AdvanceAsyncLoads();
    SceneManager::ApplyPendingLoad();
    RunHooks(FramePhase::PostFrame);
    // This frame's hook passes are over, so erasing can no longer shift an index in use.
    std::erase_if(E().hooks, [](const Hook& h) { return !h.fn; });
}

void Engine::RunSeconds(double seconds) {
    double step = E().config.fixedStep > 0 ? E().config.fixedStep : 1.0 / 60.0;
    // The 1e-9 keeps rounding from costing an extra frame: 60 steps of 1/60 may add up to slightly
    // less than 1.
    double end = Time::realtimeSinceStartup() + seconds - 1e-9;
    while (Time::realtimeSinceStartup() < end && !Application::quitRequested()) StepWith(step);
}

}  // namespace engine
