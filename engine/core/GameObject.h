#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"

namespace engine {

class Component;
class Transform;
class Scene;

// A scene object: a transform, an ordered list of components and ordered children, which it
// owns. Create objects with GameObject::Create; they join the active scene (or the given parent).
class GameObject : public Object {
public:
    ~GameObject() override;

    static GameObject* Create(std::string name, Transform* parent = nullptr);
    static GameObject* Create(std::string name, GameObject* parent);
    // Builds a new root inside a specific scene (used by scene builders and template holders).
    static GameObject* CreateIn(Scene& scene, std::string name);

    Transform* transform() const { return _transform.get(); }
    Scene* scene() const { return _scene; }
    GameObject* parent() const { return _parent; }
    size_t childCount() const { return _children.size(); }
    GameObject* child(size_t i) const { return i < _children.size() ? _children[i].get() : nullptr; }
    // Direct child by name, or a slash-separated path of names below this object.
    GameObject* FindChild(const std::string& path) const;

    void SetActive(bool active);
    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const { return _activeInHierarchy; }

    const std::string& tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(const std::string& t) const { return _tag == t; }
    int layer() const { return _layer; }
    void SetLayer(int layer) { _layer = layer; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return _components; }

    // Finds an active object by name (or "a/b/c" path from a root) in the loaded scenes.
    static GameObject* Find(const std::string& nameOrPath);
    static GameObject* FindWithTag(const std::string& tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);

    // A deep copy named "<name>(Clone)" with every handle inside the copied hierarchy pointing
    // at the copy. The copy wakes up (Awake/OnEnable) only once complete.
    static GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr,
                                   bool worldPositionStays = false);
    static GameObject* Instantiate(const GameObject* original, Vector3 position, Quaternion rotation,
                                   Transform* parent = nullptr);
    template <class T>
    static T* Instantiate(const T* component, Transform* parent = nullptr) {
        if (!component) return nullptr;
        GameObject* copy = Instantiate(component->gameObject(), parent);
        return copy ? copy->GetComponent<T>() : nullptr;
    }

    // Moves this object under `parent` (null: to the root of its scene).
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    void SetAsFirstSibling() { SetSiblingIndex(0); }

    // Changes whenever any object is created, destroyed, renamed, re-parented or moved among its
    // siblings (or its transform is replaced), so a binding found by walking names can be kept
    // while this stays the same.
    static uint64_t hierarchyVersion() { return s_hierarchyVersion; }

    // Engine internals.
    void RemoveComponentNow(Component* c);
    template <class T>
    void ReplaceTransform();

private:
    friend class Object;
    friend class Scene;
    friend class Engine;
    friend class Lifecycle;
    friend class Transform;
    explicit GameObject(std::string name);
    Component* AttachComponent(std::unique_ptr<Component> c);
    void ReplaceTransformWith(std::unique_ptr<Transform> t);
    std::unique_ptr<GameObject> Detach();
    void RecomputeActive();
    static GameObject* CloneRecursive(const GameObject& src, GameObject* parent, Scene* scene,
                                      ObjectRegistry::CloneMap& map);
    static void HierarchyChanged() { ++s_hierarchyVersion; }
    // The hierarchy belongs to the main thread.
    static inline uint64_t s_hierarchyVersion = 0;

    std::unique_ptr<Transform> _transform;
    std::vector<std::unique_ptr<Component>> _components;
    std::vector<std::unique_ptr<GameObject>> _children;
    GameObject* _parent = nullptr;
    Scene* _scene = nullptr;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
};

}  // namespace engine

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

namespace detail {
// Whether T (or a class between it and Component) declares the hook; true when that cannot be told.
template <class T>
constexpr bool DeclaresUpdate() {
    if constexpr (requires { &T::Update; }) return !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
    else return true;
}
template <class T>
constexpr bool DeclaresLateUpdate() {
    if constexpr (requires { &T::LateUpdate; }) return !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
    else return true;
}
}  // namespace detail

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
    if constexpr (std::is_base_of_v<Transform, T>) {
        if (auto* t = dynamic_cast<T*>(_transform.get())) return t;
        ReplaceTransform<T>();
        return static_cast<T*>(_transform.get());
    } else {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        c->_runsUpdate = detail::DeclaresUpdate<T>();
        c->_runsLateUpdate = detail::DeclaresLateUpdate<T>();
        if constexpr (std::is_copy_constructible_v<T>) {
            c->_clone = [](const Component& src, GameObject& dst) -> Component* {
                return dst.AttachComponent(std::make_unique<T>(static_cast<const T&>(src)));
            };
        }
        return static_cast<T*>(AttachComponent(std::move(c)));
    }
}

template <class T>
void GameObject::ReplaceTransform() {
    ReplaceTransformWith(std::make_unique<T>());
}

template <class T>
T* GameObject::GetComponent() const {
    if constexpr (std::is_base_of_v<T, Transform> || std::is_base_of_v<Transform, T>) {
        if (auto* t = dynamic_cast<T*>(_transform.get())) return t;
    }
    for (auto& c : _components)
        if (!c->_destroyed && Component::MayBeA<T>(*c))
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    if constexpr (std::is_base_of_v<T, Transform> || std::is_base_of_v<Transform, T>) {
        if (auto* t = dynamic_cast<T*>(_transform.get())) out.push_back(t);
    }
    for (auto& c : _components)
        if (!c->_destroyed && Component::MayBeA<T>(*c))
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !_activeInHierarchy) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (auto& ch : _children)
        if (T* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !_activeInHierarchy) return out;
    auto mine = GetComponents<T>();
    out.insert(out.end(), mine.begin(), mine.end());
    for (auto& ch : _children) {
        auto sub = ch->GetComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), sub.begin(), sub.end());
    }
    return out;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const GameObject* g = this; g; g = g->_parent) {
        if (!includeInactive && !g->_activeInHierarchy) continue;
        if (T* t = g->GetComponent<T>()) return t;
    }
    return nullptr;
}

}  // namespace engine
