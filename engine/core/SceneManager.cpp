/*
 * Keeps a registry of named scene builders and swaps the active scene for one of them in two
 * steps. LoadScene only records the chosen entry; ApplyPendingLoad later destroys the old scene,
 * builds the new one and activates its roots. Async requests queue up, and AdvanceAsyncLoads moves
 * the front one along until it becomes the pending load. The state belongs to the current engine
 * context, and loads leave the persistent scene alone until Shutdown empties it.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>
#include <deque>

#include "engine/core/Engine.h"
#include "engine/core/EngineContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

struct Entry {
    std::string name;
    int buildIndex;
    SceneManager::Builder builder;
};

struct AsyncLoad {
    const Entry* entry;
    std::shared_ptr<AsyncOperation::State> op;
};

// pending and the queued loads point into registry, so they hold only while their entries stay in
// place. pendingOp is null when the pending load came from LoadScene.
struct SceneState {
    std::vector<Entry> registry;
    std::unique_ptr<Scene> active;
    std::unique_ptr<Scene> persistent;
    const Entry* pending = nullptr;
    std::shared_ptr<AsyncOperation::State> pendingOp;
    std::deque<AsyncLoad> asyncLoads;
};

SceneState& S() { return EngineContext::Current().Get<SceneState>(); }

const Entry* FindByName(const std::string& name) {
    for (auto& e : S().registry)
        if (e.name == name) return &e;
    return nullptr;
}
const Entry* FindByIndex(int index) {
    for (auto& e : S().registry)
        if (e.buildIndex == index) return &e;
    return nullptr;
}

// Progress a loading scene gains each frame until it waits at 0.9.
constexpr float kAsyncStep = 0.3f;

}  // namespace

void SceneManager::Register(std::string name, int buildIndex, Builder builder) {
    auto& reg = S().registry;
    // A name registered twice keeps the later builder; build indexes are not compared, and
    // FindByIndex returns the first match.
    std::erase_if(reg, [&](const Entry& e) { return e.name == name; });
    reg.push_back({std::move(name), buildIndex, std::move(builder)});
}

bool SceneManager::IsRegistered(const std::string& name) { return FindByName(name) != nullptr; }

void SceneManager::ClearRegistry() {
    // The pending load and the queue hold pointers into registry, so they are dropped before it is
    // emptied.
    S().pending = nullptr;
    S().asyncLoads.clear();
    S().registry.clear();
}

std::optional<std::string> SceneManager::NameOfIndex(int buildIndex) {
    if (const Entry* e = FindByIndex(buildIndex)) return e->name;
    return std::nullopt;
}

int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(S().registry.size()); }

bool SceneManager::LoadScene(const std::string& name) {
    const Entry* e = FindByName(name);
    if (!e) {
        Log::Error("Scene '{}' couldn't be loaded because it is not registered", name);
        return false;
    }
    S().pending = e;
    // Without this, ApplyPendingLoad would complete an earlier async operation for a scene it did
    // not ask for.
    S().pendingOp.reset();
    return true;
}

bool SceneManager::LoadScene(int buildIndex) {
    const Entry* e = FindByIndex(buildIndex);
    if (!e) {
        Log::Error("Scene with build index {} couldn't be loaded because it is not registered", buildIndex);
        return false;
    }
    S().pending = e;
    S().pendingOp.reset();
    return true;
}

static AsyncOperation StartAsync(const Entry* e) {
    AsyncOperation op;
    if (!e) {
        op.state()->done = true;  // nothing will ever load: report done so waiters move on
        return op;
    }
    S().asyncLoads.push_back({e, op.state()});
    return op;
}

AsyncOperation SceneManager::LoadSceneAsync(const std::string& name) {
    const Entry* e = FindByName(name);
    if (!e) Log::Error("Scene '{}' couldn't be loaded because it is not registered", name);
    return StartAsync(e);
}

AsyncOperation SceneManager::LoadSceneAsync(int buildIndex) {
    const Entry* e = FindByIndex(buildIndex);
    if (!e) Log::Error("Scene with build index {} couldn't be loaded because it is not registered", buildIndex);
    return StartAsync(e);
}

Scene* SceneManager::GetActiveScene() { return S().active.get(); }

Scene* SceneManager::DontDestroyOnLoadScene() {
    auto& s = S();
    // Made on first use and only while the engine is initialized, so the result can be null.
    if (!s.persistent && Engine::IsInitialized()) s.persistent = std::make_unique<Scene>("DontDestroyOnLoad", -1, true);
    return s.persistent.get();
}

bool SceneManager::HasPendingLoad() { return S().pending != nullptr; }

void SceneManager::AdvanceAsyncLoads() {
    auto& s = S();
    if (s.asyncLoads.empty() || s.pending) return;
    AsyncLoad& load = s.asyncLoads.front();
    // Only the front load advances: from 0 it reads 0.3, 0.6, then 0.9, where it waits for
    // allowSceneActivation and holds back those behind it.
    load.op->progress = std::min(0.9f, load.op->progress + kAsyncStep);
    if (load.op->progress >= 0.9f && load.op->allowSceneActivation) {
        s.pending = load.entry;
        s.pendingOp = load.op;
        s.asyncLoads.pop_front();
    }
}

void SceneManager::ApplyPendingLoad() {
    auto& s = S();
    if (!s.pending) return;
    const Entry* e = s.pending;
    auto op = std::move(s.pendingOp);
    // Cleared before any hook or builder runs, so a LoadScene made from one of them stays pending
    // for the next call.
    s.pending = nullptr;

    if (s.active) {
        s.active->DestroyAll();
        s.active.reset();
    }
    // Built while not live and with hooks suppressed, so that activation starts only once the
    // whole scene exists.
    s.active = std::make_unique<Scene>(e->name, e->buildIndex, false);
    Engine::PushSuppressLifecycle();
    e->builder(*s.active);
    Engine::PopSuppressLifecycle();
    s.active->SetLive(true);
    Time::MarkLevelLoaded();
    Log::Debug("Scene '{}' loaded", e->name);
    for (GameObject* root : s.active->GetRootGameObjects())
        if (root->activeInHierarchy()) Lifecycle::Activate(root);
    if (op) {
        op->progress = 1.0f;
        op->done = true;
        // The list is moved out first, so a callback that adds another cannot upset the loop.
        auto callbacks = std::move(op->completed);
        for (auto& cb : callbacks) cb();
    }
}

void SceneManager::Shutdown() {
    auto& s = S();
    s.pending = nullptr;
    s.pendingOp.reset();
    s.asyncLoads.clear();
    // Both scenes are emptied before either is freed, so destroy hooks can still reach the two
    // Scene objects.
    if (s.active) s.active->DestroyAll();
    if (s.persistent) s.persistent->DestroyAll();
    s.active.reset();
    s.persistent.reset();
}

// The engine starts on an empty live scene so objects can be created before any load.
void SceneManagerStartEmpty() {
    auto& s = S();
    if (!s.active) s.active = std::make_unique<Scene>("Empty", -1, true);
}

}  // namespace engine
