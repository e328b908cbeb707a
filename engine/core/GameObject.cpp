/*
 * Builds, links, searches, copies and frees the tree of scene objects. A parent owns its children
 * and a scene its roots, so moving an object means taking its unique_ptr out with Detach and
 * handing it to the new owner. Links and active flags are settled over the whole subtree first,
 * and Lifecycle hooks run last, if Lifecycle::Runs allows them. Instantiate holds those hooks
 * back, copies the tree through a map of reserved ids, then wakes the finished copy.
 */
#include "engine/core/GameObject.h"

#include <algorithm>
#include <functional>

#include "engine/core/Engine.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace engine {

GameObject::GameObject(std::string name) : Object(std::move(name)), _transform(std::make_unique<Transform>()) {
    _transform->_gameObject = this;
    _transform->SetName(this->name());
    _isGameObject = true;
    HierarchyChanged();
}

// Children are freed first, then the components, each reported as stopped beforehand. The
// transform goes last, so it still exists while component destructors run.
GameObject::~GameObject() {
    HierarchyChanged();
    _children.clear();
    for (auto& c : _components) Engine::NotifyStopped(c.get());
    _components.clear();
    _transform.reset();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return Create(std::move(name), parent ? parent->gameObject() : nullptr);
}

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    if (parent) {
        auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
        GameObject* go = owned.get();
        go->_parent = parent;
        go->_scene = parent->_scene;
        // Inherited now because AttachComponent reads this flag to decide whether a component
        // added next wakes at once.
        go->_activeInHierarchy = parent->_activeInHierarchy;
        parent->_children.push_back(std::move(owned));
        HierarchyChanged();
        return go;
    }
    Scene* scene = SceneManager::GetActiveScene();
    if (!scene) {
        Log::Error("GameObject '{}' created with no scene loaded; the engine is not running", name);
        // Built on first need, then shared by later calls that find no active scene.
        static Scene orphanage("Orphans", -1, false);
        scene = &orphanage;
    }
    return CreateIn(*scene, std::move(name));
}

GameObject* GameObject::CreateIn(Scene& scene, std::string name) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject* go = owned.get();
    go->_scene = &scene;
    scene.AddRoot(std::move(owned));
    return go;
}

// Takes one name per level and keeps the first match without backtracking: for "a/b" with two
// children named "a", only the first is searched for "b". Inactive children match too. A trailing
// slash, as in "a/", asks for a child of "a" with an empty name.
GameObject* GameObject::FindChild(const std::string& path) const {
    const GameObject* cur = this;
    size_t start = 0;
    while (cur && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const GameObject* next = nullptr;
        for (auto& ch : cur->_children)
            if (ch->name() == part) {
                next = ch.get();
                break;
            }
        cur = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<GameObject*>(cur);
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->_gameObject = this;
    raw->SetName(name());
    _components.push_back(std::move(c));
    // The component is already linked and listed here, so its Awake can find it through the
    // object. If the object is inactive or the life cycle is suppressed, waking is left to a later
    // Lifecycle::Activate.
    if (_activeInHierarchy && Lifecycle::Runs(this)) Lifecycle::AwakeAndEnable(raw);
    return raw;
}

void GameObject::RemoveComponentNow(Component* c) {
    auto it = std::find_if(_components.begin(), _components.end(), [c](auto& p) { return p.get() == c; });
    if (it == _components.end()) return;
    // Ownership moves out before the erase, so the destructor runs at return, when the list is
    // already consistent.
    auto owned = std::move(*it);
    _components.erase(it);
}

void GameObject::ReplaceTransformWith(std::unique_ptr<Transform> t) {
    // Placement must be copied while the old transform lives; the assignment below frees it, and
    // raw pointers to it then dangle.
    t->CopyPlacementFrom(*_transform);
    t->_gameObject = this;
    t->SetName(name());
    _transform = std::move(t);
    _transform->HierarchyChanged();  // the children's world stamps were taken under the old one
    HierarchyChanged();
}

// Works from the top down, since each child reads its parent's fresh flag. It changes flags only
// and runs no hooks.
void GameObject::RecomputeActive() {
    bool parentActive = _parent ? _parent->_activeInHierarchy : true;
    _activeInHierarchy = _activeSelf && parentActive;
    for (auto& ch : _children) ch->RecomputeActive();
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    bool before = _activeInHierarchy;
    _activeSelf = active;
    RecomputeActive();
    // Under an inactive parent only _activeSelf changes, so there is nothing to announce.
    // Otherwise the flags of the whole subtree are final before the first hook runs.
    if (before == _activeInHierarchy || !Lifecycle::Runs(this)) return;
    if (_activeInHierarchy) Lifecycle::Activate(this);
    else Lifecycle::Deactivate(this);
}

// Unlinks the object and passes its ownership to the caller; dropping the result frees the object
// with its whole subtree. Null means that no owner held it.
std::unique_ptr<GameObject> GameObject::Detach() {
    HierarchyChanged();
    if (_parent) {
        auto& list = _parent->_children;
        auto it = std::find_if(list.begin(), list.end(), [this](auto& p) { return p.get() == this; });
        if (it == list.end()) return nullptr;
        auto owned = std::move(*it);
        list.erase(it);
        _parent = nullptr;
        return owned;
    }
    if (_scene) return _scene->TakeRoot(this);
    return nullptr;
}

namespace {
// The setter is passed in because _scene is private: the lambda written inside SetParent may touch
// it, this free function may not.
void SetSceneRecursive(GameObject* go, Scene* scene, void (*setter)(GameObject*, Scene*)) {
    setter(go, scene);
    for (size_t i = 0; i < go->childCount(); ++i) SetSceneRecursive(go->child(i), scene, setter);
}
}  // namespace

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == _parent) return;
    // Meeting this object on the way up from the new parent would mean a cycle, with the subtree
    // owning itself. A null parent skips the loop.
    for (GameObject* p = newParent; p; p = p->_parent)
        if (p == this) {
            Log::Error("Cannot make '{}' a child of its own descendant '{}'", name(), newParent->name());
            return;
        }
    // World placement depends on the old parent, so it is read before Detach.
    Vector3 wp = _transform->position();
    Quaternion wr = _transform->rotation();
    Vector3 ws = _transform->lossyScale();
    bool before = _activeInHierarchy;

    auto owned = Detach();
    if (!owned) return;
    Scene* targetScene = newParent ? newParent->_scene : (_scene ? _scene : SceneManager::GetActiveScene());
    if (newParent) {
        _parent = newParent;
        newParent->_children.push_back(std::move(owned));
    } else if (targetScene) {
        targetScene->AddRoot(std::move(owned));
    }
    if (targetScene != _scene)
        SetSceneRecursive(this, targetScene, [](GameObject* g, Scene* s) { g->_scene = s; });
    HierarchyChanged();
    _transform->HierarchyChanged();
    if (worldPositionStays) {
        _transform->SetPosition(wp);
        _transform->SetRotation(wr);
        // Local scale is world scale divided by the parent's, per axis: world 6 under a parent of
        // 2 gives 3. An axis where the parent is nearly zero keeps the world value instead of
        // dividing.
        Vector3 ps = newParent ? newParent->_transform->lossyScale() : Vector3::one();
        auto div = [](float a, float b) { return std::abs(b) > 1e-9f ? a / b : a; };
        _transform->SetLocalScale({div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)});
    }
    RecomputeActive();
    // Moving between two active parents leaves the effective state unchanged and runs no hooks.
    if (before != _activeInHierarchy && Lifecycle::Runs(this)) {
        if (_activeInHierarchy) Lifecycle::Activate(this);
        else Lifecycle::Deactivate(this);
    }
}

int GameObject::GetSiblingIndex() const {
    if (_parent) {
        auto& list = _parent->_children;
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].get() == this) return static_cast<int>(i);
        return 0;
    }
    return _scene ? std::max(0, _scene->IndexOfRoot(this)) : 0;
}

void GameObject::SetSiblingIndex(int index) {
    HierarchyChanged();
    if (_parent) {
        auto& list = _parent->_children;
        auto it = std::find_if(list.begin(), list.end(), [this](auto& p) { return p.get() == this; });
        if (it == list.end()) return;
        auto owned = std::move(*it);
        list.erase(it);
        // The index counts positions after removal: moving A to 1 in [A, B, C] gives [B, A, C].
        // Negative values become 0 and large ones, such as the 1 << 30 of SetAsLastSibling, land
        // at the end.
        size_t at = std::min<size_t>(static_cast<size_t>(std::max(index, 0)), list.size());
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), std::move(owned));
    } else if (_scene) {
        auto owned = _scene->TakeRoot(this);
        if (owned) _scene->InsertRoot(std::move(owned), static_cast<size_t>(std::max(index, 0)));
    }
}

namespace {
// Depth first, parent before children. An inactive object ends its branch, because nothing below
// it can be active in the hierarchy.
GameObject* FindIn(GameObject* go, const std::function<bool(GameObject*)>& pred) {
    if (!go->activeInHierarchy()) return nullptr;
    if (pred(go)) return go;
    for (size_t i = 0; i < go->childCount(); ++i)
        if (GameObject* r = FindIn(go->child(i), pred)) return r;
    return nullptr;
}
void CollectIn(GameObject* go, const std::function<bool(GameObject*)>& pred, std::vector<GameObject*>& out) {
    if (!go->activeInHierarchy()) return;
    if (pred(go)) out.push_back(go);
    for (size_t i = 0; i < go->childCount(); ++i) CollectIn(go->child(i), pred, out);
}
std::vector<Scene*> LoadedScenes() {
    std::vector<Scene*> s;
    if (Scene* a = SceneManager::GetActiveScene()) s.push_back(a);
    if (Scene* d = SceneManager::DontDestroyOnLoadScene()) s.push_back(d);
    return s;
}
}  // namespace

// A path must start at a root: "a/b" needs a root named "a" with a child "b". A single name
// matches at any depth, and so does "/a", since the leading slash is dropped first. FindChild
// ignores active state, so its result is checked here; when it is inactive, the search goes on
// with the next root.
GameObject* GameObject::Find(const std::string& nameOrPath) {
    std::string path = nameOrPath;
    if (!path.empty() && path[0] == '/') path.erase(0, 1);
    size_t slash = path.find('/');
    for (Scene* s : LoadedScenes())
        for (GameObject* root : s->GetRootGameObjects()) {
            if (slash != std::string::npos) {
                if (root->name() != path.substr(0, slash)) continue;
                GameObject* g = root->FindChild(path.substr(slash + 1));
                if (g && g->activeInHierarchy()) return g;
                continue;
            }
            if (GameObject* g = FindIn(root, [&](GameObject* o) { return o->name() == path; })) return g;
        }
    return nullptr;
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
    for (Scene* s : LoadedScenes())
        for (GameObject* root : s->GetRootGameObjects())
            if (GameObject* g = FindIn(root, [&](GameObject* o) { return o->_tag == tag; })) return g;
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
    std::vector<GameObject*> out;
    for (Scene* s : LoadedScenes())
        for (GameObject* root : s->GetRootGameObjects()) CollectIn(root, [&](GameObject* o) { return o->_tag == tag; }, out);
    return out;
}

namespace {
// Reserves an id for every object, transform and component before anything is copied, so a handle
// to a part that is copied later can already be redirected. Parts that CloneRecursive then skips
// are reserved too, and Instantiate gives those ids back.
void ReserveTree(const GameObject& src, ObjectRegistry::CloneMap& map) {
    auto reserve = [&](const Object& o) {
        map.remap[o.id().index] = ObjectRegistry::Reserve();
        map.sourceGeneration[o.id().index] = o.id().generation;
    };
    reserve(src);
    reserve(*src.transform());
    for (auto& c : src.components()) reserve(*c);
    for (size_t i = 0; i < src.childCount(); ++i) ReserveTree(*src.child(i), map);
}
}  // namespace

GameObject* GameObject::CloneRecursive(const GameObject& src, GameObject* parent, Scene* scene,
                                       ObjectRegistry::CloneMap& map) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(src.name()));
    GameObject* go = owned.get();
    // Take the slots reserved for the copy so handles into the template resolve to it.
    ObjectRegistry::Free(go->id());
    go->_id = map.remap[src.id().index];
    ObjectRegistry::Fill(go->_id, go);
    go->_tag = src._tag;
    go->_layer = src._layer;
    // Only the object's own flag is copied; _activeInHierarchy keeps its initial true until
    // Instantiate calls RecomputeActive.
    go->_activeSelf = src._activeSelf;
    go->_scene = scene;
    go->_transform = src._transform->Clone();  // copy constructor takes its reserved slot
    go->_transform->_gameObject = go;
    for (auto& c : src._components) {
        if (c->_destroyed) continue;
        if (!c->_clone) {
            Log::Warning("Component on '{}' cannot be copied; its clone goes without it", src.name());
            continue;
        }
        // The copy goes through AttachComponent, which could wake it in a half-built tree if
        // Instantiate had not suppressed the life cycle.
        c->_clone(*c, *go);
    }
    if (parent) {
        go->_parent = parent;
        parent->_children.push_back(std::move(owned));
        HierarchyChanged();
    } else {
        scene->AddRoot(std::move(owned));
    }
    for (auto& ch : src._children) CloneRecursive(*ch, go, scene, map);
    return go;
}

GameObject* GameObject::Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays) {
    if (!original) {
        Log::Error("Instantiate was given no object to copy");
        return nullptr;
    }
    Scene* scene = parent ? parent->gameObject()->scene() : SceneManager::GetActiveScene();
    if (!scene) {
        Log::Error("Instantiate of '{}' with no scene loaded", original->name());
        return nullptr;
    }
    ObjectRegistry::CloneMap map;
    ReserveTree(*original, map);
    // Saved and restored so that an Instantiate nested inside a copy constructor does not lose the
    // outer map.
    ObjectRegistry::CloneMap* previous = ObjectRegistry::ActiveCloneMap();
    ObjectRegistry::SetActiveCloneMap(&map);
    Engine::PushSuppressLifecycle();
    GameObject* copy = CloneRecursive(*original, nullptr, scene, map);
    ObjectRegistry::SetActiveCloneMap(previous);
    // Slots reserved for parts that were not copied go back.
    for (auto& [index, id] : map.remap)
        if (!ObjectRegistry::Resolve(id)) ObjectRegistry::Free(id);
    copy->SetName(original->name() + "(Clone)");
    copy->_transform->SetName(copy->name());
    if (parent) {
        Vector3 lp = copy->_transform->localPosition();
        Quaternion lr = copy->_transform->localRotation();
        copy->SetParent(parent->gameObject(), worldPositionStays);
        if (!worldPositionStays) {
            copy->_transform->SetLocalPosition(lp);
            copy->_transform->SetLocalRotation(lr);
        }
    }
    // Corrects the flags left at true by the constructor, also for a copy without a parent.
    // Activation must follow the pop, because Runs answers false while hooks are suppressed.
    copy->RecomputeActive();
    Engine::PopSuppressLifecycle();
    if (copy->_activeInHierarchy && Lifecycle::Runs(copy)) Lifecycle::Activate(copy);
    return copy;
}

// Position and rotation are in world space and are set after the copy has woken, so Awake and
// OnEnable run before they apply.
GameObject* GameObject::Instantiate(const GameObject* original, Vector3 position, Quaternion rotation, Transform* parent) {
    GameObject* copy = Instantiate(original, parent, false);
    if (copy) {
        copy->transform()->SetPosition(position);
        copy->transform()->SetRotation(rotation);
    }
    return copy;
}

}  // namespace engine
