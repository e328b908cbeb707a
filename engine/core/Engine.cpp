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

#include "engine/assets/Assets.h"
#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/WallClock.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/routine/RoutineRunner.h"

#ifndef TS_CONTENT_DIR
#define TS_CONTENT_DIR "content"
#endif

namespace engine {

void SceneManagerStartEmpty();

namespace {

struct Hook {
    int id;
    FramePhase phase;
    int order;
    std::function<void()> fn;
};

struct Deferred {
    Ref<Object> obj;
    double at;
};

struct EngineState {
    EngineConfig config;
    std::vector<Component*> updates;
    size_t holes = 0;
    bool iterating = false;
    std::vector<Ref<Component>> starts;
    std::vector<Hook> hooks;
    int nextHook = 1;
    std::vector<std::function<void()>> shutdown;
    std::vector<Deferred> deferred;
    std::chrono::steady_clock::time_point lastFrame;
    bool firstFrame = true;
    int dataLock = -1;  // holds the data folder's lock while running
};

volatile std::sig_atomic_t g_quitSignal = 0;

extern "C" void OnQuitSignal(int sig) { g_quitSignal = sig; }

// Takes the data folder's lock file; false when another running game holds it.
bool LockDataFolder(const std::filesystem::path& dir, int& fd) {
    const auto file = dir / (Application::name() + ".lock");
    fd = Files::OpenForAppend(file, true);
    if (fd < 0) return true;  // cannot lock (read-only folder...): run, as before
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
    const int err = errno;
    ::close(fd);
    fd = -1;
    if (err != EWOULDBLOCK) return true;
    return false;
}

EngineState& E() {
    static EngineState s;
    return s;
}

}  // namespace

// Every enabled component of the running scenes, started or about to start.
std::vector<Ref<Component>> Engine::LiveComponents() {
    std::vector<Ref<Component>> live;
    for (Component* c : E().updates)
        if (c) live.emplace_back(c);
    for (auto& r : E().starts)
        if (Component* c = r.get(); c && !c->_started) live.emplace_back(c);
    return live;
}

const EngineConfig& Engine::config() { return E().config; }

void Engine::Init(const EngineConfig& config) {
    if (s_initialized) Shutdown();
    auto& e = E();
    e = EngineState{};
    e.config = config;
    ++s_generation;
    s_suppressLifecycle = 0;

    Application::SetIdentity(config.appName, config.appTitle);
    std::filesystem::path data = config.dataDir.empty() ? Application::DefaultDataPath() : config.dataDir;
    std::filesystem::path content = config.contentDir.empty() ? std::filesystem::path(TS_CONTENT_DIR) : config.contentDir;
    std::error_code ec;
    std::filesystem::create_directories(data, ec);
    if (ec) Log::Error("Cannot create the data folder {}: {}", data.string(), ec.message());
    Application::Configure(data, content, config.version, config.headless);
    if (config.lockDataDir && !LockDataFolder(data, e.dataLock)) {
        Log::Error("Another {} is running on the data folder {}; close it first. This one exits", Application::name(),
                   data.string());
        Application::Quit();
        return;
    }

    Log::SetStderr(config.logToStderr);
    Log::OpenFile(config.logToFile ? data / "logs" / (Application::name() + ".log") : std::filesystem::path{});
    Time::Reset();
    Input::Reset();
    Screen::SetSize(config.screenWidth, config.screenHeight);
    Screen::ClearSafeArea();
    uint64_t seed = config.seed ? *config.seed
                                : static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    Random::Seed(seed);
    PlayerPrefs::Open(data / "prefs.json");
    s_initialized = true;
    SceneManagerStartEmpty();
    Log::Info("Engine started (data {}, seed {})", data.string(), seed);
}

void Engine::Shutdown() {
    if (!s_initialized) return;
    auto& e = E();
    // Quit notice to everything still running, then save what must survive.
    for (auto& r : LiveComponents())
        if (Component* c = r.get()) c->OnApplicationQuit();
    if (PlayerPrefs::dirty()) PlayerPrefs::Save();

    SceneManager::Shutdown();
    RoutineRunner::Clear();
    Assets::Clear();
    Resources::Clear();
    auto callbacks = std::move(e.shutdown);
    for (auto it = callbacks.rbegin(); it != callbacks.rend(); ++it) (*it)();
    PlayerPrefs::Close();
    WallClock::Reset();
    e.hooks.clear();
    e.updates.clear();
    e.starts.clear();
    e.deferred.clear();
    Log::CloseFile();
    if (e.dataLock >= 0) ::close(e.dataLock);
    e.dataLock = -1;
    s_initialized = false;
}

void Engine::HandleQuitSignals() {
    struct sigaction sa {};
    sa.sa_handler = OnQuitSignal;
    sa.sa_flags = SA_RESETHAND;  // a second signal ends the process
    sigemptyset(&sa.sa_mask);
    ::sigaction(SIGTERM, &sa, nullptr);
    ::sigaction(SIGINT, &sa, nullptr);
}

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
    for (auto& h : hooks)
        if (h.id == id) h.fn = nullptr;  // removed after the current pass
}

void Engine::OnShutdown(std::function<void()> fn) { E().shutdown.push_back(std::move(fn)); }

void Engine::RunHooks(FramePhase phase) {
    auto& e = E();
    for (size_t i = 0; i < e.hooks.size(); ++i) {
        if (e.hooks[i].phase != phase || !e.hooks[i].fn) continue;
        auto fn = e.hooks[i].fn;  // a hook may add or remove hooks
        fn();
    }
}

void Engine::RegisterUpdate(Component* c) {
    auto& e = E();
    c->_updateSlot = static_cast<int>(e.updates.size());
    e.updates.push_back(c);
}

void Engine::UnregisterUpdate(Component* c) {
    auto& e = E();
    if (c->_updateSlot >= 0 && static_cast<size_t>(c->_updateSlot) < e.updates.size() && e.updates[c->_updateSlot] == c) {
        e.updates[c->_updateSlot] = nullptr;
        ++e.holes;
    }
    c->_updateSlot = -1;
    if (!e.iterating) CompactUpdateList();
}

size_t Engine::UpdateListSize() { return E().updates.size() - E().holes; }

void Engine::CompactUpdateList() {
    auto& e = E();
    if (e.holes == 0) return;
    size_t w = 0;
    for (size_t r = 0; r < e.updates.size(); ++r)
        if (Component* c = e.updates[r]) {
            c->_updateSlot = static_cast<int>(w);
            e.updates[w++] = c;
        }
    e.updates.resize(w);
    e.holes = 0;
}

void Engine::QueueStart(Component* c) { E().starts.emplace_back(c); }

void Engine::ScheduleDestroy(Object* obj, double atTime) { E().deferred.push_back({Ref<Object>(obj), atTime}); }

void Engine::RunStarts() {
    auto& e = E();
    auto batch = std::move(e.starts);
    e.starts.clear();
    for (auto& r : batch) {
        Component* c = r.get();
        if (!c || c->_started || !c->_enabledCalled) continue;
        c->_started = true;
        c->Start();
        if (r && c->_enabledCalled && c->_updateSlot < 0) RegisterUpdate(c);
    }
}

void Engine::RunUpdates(bool late) {
    auto& e = E();
    e.iterating = true;
    const size_t n = e.updates.size();
    auto* list = &e.updates;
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
    for (auto& d : e.deferred) (d.at <= now + 1e-9 ? due : later).push_back(d);
    e.deferred = std::move(later);
    for (auto& d : due)
        if (Object* o = d.obj.get()) Object::DestroyImmediate(o);
}

void Engine::DeliverPause(bool paused) {
    for (auto& r : LiveComponents())
        if (Component* c = r.get()) c->OnApplicationPause(paused);
    if (paused && PlayerPrefs::dirty()) PlayerPrefs::Save();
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
        dt = e.firstFrame ? 0.0 : std::chrono::duration<double>(now - e.lastFrame).count();
        e.lastFrame = now;
        dt = std::min(dt, 0.1);  // a stall (debugger, drag of the window) is not a time jump
    }
    e.firstFrame = false;
    StepWith(dt);
}

void Engine::StepWith(double delta) {
    if (!s_initialized) return;
    if (const int sig = g_quitSignal) {
        g_quitSignal = 0;
        Log::Info("Signal {} received; saving and closing", sig);
        Application::Quit();
    }
    Time::Advance(delta);
    Input::Sample();
    RunHooks(FramePhase::Input);
    Assets::Process();
    RunStarts();
    RunUpdates(false);
    RunHooks(FramePhase::Update);
    RoutineRunner::ResumeFrame();
    RunHooks(FramePhase::Routines);
    RunHooks(FramePhase::Tweens);
    RunUpdates(true);
    RunHooks(FramePhase::LateUpdate);
    RunHooks(FramePhase::Cameras);
    RunHooks(FramePhase::Render);
    RoutineRunner::ResumeEndOfFrame();
    RunHooks(FramePhase::EndOfFrame);
    RunDeferredDestroys();
    SceneManager::AdvanceAsyncLoads();
    SceneManager::ApplyPendingLoad();
    RunHooks(FramePhase::PostFrame);
    std::erase_if(E().hooks, [](const Hook& h) { return !h.fn; });
}

void Engine::RunSeconds(double seconds) {
    double step = E().config.fixedStep > 0 ? E().config.fixedStep : 1.0 / 60.0;
    double end = Time::realtimeSinceStartup() + seconds - 1e-9;
    while (Time::realtimeSinceStartup() < end && !Application::quitRequested()) StepWith(step);
}

}  // namespace engine
