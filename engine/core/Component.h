#pragma once
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"


namespace engine {

class GameObject;
class Routine;
class Transform;
struct RoutineHandle;

// A behaviour attached to a GameObject. Hooks follow the usual game-engine rules:
// Awake once when its object is first active; OnEnable/OnDisable on every change of
// "enabled and active in hierarchy"; Start once before the first Update; OnDestroy last
// (only for components that were awoken).
class Component : public Object {
public:
    Component();
    ~Component() override;

    GameObject* gameObject() const { return _gameObject; }
    Transform* transform() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& t) const { return tag() == t; }

    bool enabled() const { return _enabled; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    // Timed routines belong to this component: they stop when its object is deactivated or
    // destroyed. Starting runs the routine at once up to its first wait. An inactive or
    // destroyed component starts nothing. These three are defined by the routine library
    // (engine/routine), which callers that write routines link.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();
    bool CanRunRoutines() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

protected:
    // Copied while a template is cloned: settings travel, life-cycle state does not.
    Component(const Component& other);

private:
    friend class GameObject;
    friend class Engine;
    friend class Lifecycle;
    using CloneFn = Component* (*)(const Component&, GameObject&);

    GameObject* _gameObject = nullptr;
    CloneFn _clone = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _enabledCalled = false;  // OnEnable ran and OnDisable has not
    bool _destroyed = false;
    int _updateSlot = -1;         // index in the engine's update list while enabled
};

}  // namespace engine

#include "engine/core/GameObject.h"

namespace engine {
// Inline: brushes, followers and cameras ask for it several times a frame.
inline Transform* Component::transform() const { return _gameObject ? _gameObject->transform() : nullptr; }
template <class T>
T* Component::GetComponent() const { return _gameObject->GetComponent<T>(); }
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return _gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return _gameObject->GetComponentInParent<T>(includeInactive);
}
}  // namespace engine
