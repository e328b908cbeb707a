#pragma once
#include <memory>
#include <cstdint>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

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

    // A small number for the component's own (most derived) class, the same for every component
    // of that class in the process: lookups by type remember their answer per class with it.
    int typeIndex() const {
        if (_typeIndex < 0) _typeIndex = IndexOfType(typeid(*this));
        return _typeIndex;
    }
    // Whether the class with that number is the one of the component given (false while the
    // component is only partly built or torn down, when its class is a base of that one).
    static bool IsOfIndexedType(const Component& c, int index);

    // Whether a component may be a T, by a table kept per T and per class: false means it surely
    // is not; true means it is (a dynamic_cast still gives the pointer).
    template <class T>
    static bool MayBeA(const Component& c) {
        if constexpr (std::is_base_of_v<T, Component>) {
            return true;  // every component is one
        } else {
            static std::vector<uint8_t> known;  // by type index: 0 not asked yet, 1 a T, 2 not a T
            const auto i = static_cast<size_t>(c.typeIndex());
            if (i < known.size() && known[i]) return known[i] == 1;
            const bool is = dynamic_cast<const T*>(&c) != nullptr;
            // Only a whole component speaks for its class.
            if (IsOfIndexedType(c, static_cast<int>(i))) {
                if (known.size() <= i) known.resize(i + 1, 0);
                known[i] = is ? 1 : 2;
            }
            return is;
        }
    }

protected:
    // Copied while a template is cloned: settings travel, life-cycle state does not.
    Component(const Component& other);

private:
    static int IndexOfType(const std::type_info& type);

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
    int _tickSlot = -1;           // index in the engine's list of Update calls, when it has one
    int _lateSlot = -1;           // index in the engine's list of LateUpdate calls, when it has one
    // Whether its class has an Update / LateUpdate of its own: the engine calls only those, as
    // most components have neither. Unknown classes (made without AddComponent) have both.
    bool _runsUpdate = true;
    bool _runsLateUpdate = true;
    mutable int _typeIndex = -1;  // typeIndex(), once asked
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
