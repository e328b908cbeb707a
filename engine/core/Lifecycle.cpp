/*
 * Runs component hooks as objects become active, inactive or destroyed. Hooks may destroy or
 * re-parent objects, so the walks use snapshots of handles and check them again between calls.
 * GameObject updates its active flags before calling Activate or Deactivate. Destroying an object
 * disables its whole tree, then sends OnDestroy, then frees it.
 */
#include "engine/core/Lifecycle.h"

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {
std::vector<Ref<Component>> SnapshotComponents(const GameObject* go) {
    std::vector<Ref<Component>> out;
    out.reserve(go->components().size());
    for (auto& c : go->components()) out.emplace_back(c.get());
    return out;
}
std::vector<Ref<GameObject>> SnapshotChildren(const GameObject* go) {
    std::vector<Ref<GameObject>> out;
    out.reserve(go->childCount());
    for (size_t i = 0; i < go->childCount(); ++i) out.emplace_back(go->child(i));
    return out;
}
}  // namespace

bool Lifecycle::Runs(const GameObject* go) {
    return go && go->scene() && go->scene()->isLive() && !Engine::LifecycleSuppressed();
}

void Lifecycle::Enable(Component* c) {
    if (c->_enabledCalled) return;
    // Set before OnEnable, so a nested Enable from inside the hook returns at once.
    c->_enabledCalled = true;
    // Components join the update list once started, so the per-frame pass has no checks.
    if (c->_started) Engine::RegisterUpdate(c);
    else Engine::QueueStart(c);
    c->OnEnable();
}

void Lifecycle::Disable(Component* c) {
    if (!c->_enabledCalled) return;
    c->_enabledCalled = false;
    Engine::UnregisterUpdate(c);
    c->OnDisable();
}

void Lifecycle::AwakeAndEnable(Component* c) {
    Ref<Component> ref(c);
    if (!c->_awoken) {
        c->_awoken = true;
        c->Awake();
    }
    // Awake may have destroyed, disabled or deactivated its own component, so everything is tested
    // again.
    if (ref && c->_enabled && !c->_destroyed && c->gameObject()->activeInHierarchy()) Enable(c);
}

void Lifecycle::Activate(GameObject* go) {
    if (!Runs(go)) return;
    Ref<GameObject> self(go);
    for (auto& ref : SnapshotComponents(go)) {
        if (!self || !go->activeInHierarchy()) return;
        if (Component* c = ref.get(); c && !c->_destroyed) AwakeAndEnable(c);
    }
    for (auto& ch : SnapshotChildren(go)) {
        if (!self || !go->activeInHierarchy()) return;
        GameObject* child = ch.get();
        // A hook may have moved the child elsewhere; then it no longer belongs to this walk.
        if (child && child->parent() == go && child->activeInHierarchy()) Activate(child);
    }
}

void Lifecycle::Deactivate(GameObject* go) {
    Ref<GameObject> self(go);
    for (auto& ref : SnapshotComponents(go)) {
        if (!self) return;
        if (Component* c = ref.get()) {
            Engine::NotifyStopped(c);
            Disable(c);
        }
    }
    for (auto& ch : SnapshotChildren(go)) {
        if (!self) return;
        if (GameObject* child = ch.get(); child && child->parent() == go) Deactivate(child);
    }
}

void Lifecycle::DestroyComponent(Component* c) {
    if (!c || c->_destroyed) return;
    if (dynamic_cast<Transform*>(c)) return;
    Ref<Component> ref(c);
    Engine::NotifyStopped(c);
    Disable(c);
    if (!ref) return;
    c->_destroyed = true;
    // OnDestroy pairs with Awake: a component that never awoke gets none.
    if (c->_awoken) c->OnDestroy();
    if (ref && c->gameObject()) c->gameObject()->RemoveComponentNow(c);
}

// Parents are told before children, and nothing is freed here. Setting _destroyed before the hook
// keeps a nested destroy from sending OnDestroy twice.
void Lifecycle::NotifyDestroyTree(GameObject* go) {
    go->_markedForDestroy = true;
    for (auto& ref : SnapshotComponents(go)) {
        Component* c = ref.get();
        if (!c || c->_destroyed) continue;
        c->_destroyed = true;
        if (c->_awoken) c->OnDestroy();
    }
    for (auto& ch : SnapshotChildren(go))
        if (GameObject* child = ch.get()) NotifyDestroyTree(child);
}

void Lifecycle::DestroyGameObject(GameObject* go) {
    if (!go) return;
    Ref<GameObject> self(go);
    // The active flags stay as they are, so OnDisable can still see activeInHierarchy as true
    // here.
    Deactivate(go);
    if (!self) return;
    NotifyDestroyTree(go);
    if (!self) return;
    auto owned = go->Detach();  // freed here, children and components with it
}

}  // namespace engine
