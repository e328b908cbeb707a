/*
 * Holds the parts of Component that need GameObject and Lifecycle, plus the process-wide numbering
 * of component classes. SetEnabled records the flag and lets Lifecycle run the hooks if the object
 * is active and running.
 */
#include "engine/core/Component.h"

#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Transform.h"

namespace engine {

Component::Component() = default;
// The owner, update slots and cached type index keep their defaults, so the copy starts unattached
// and not awoken.
Component::Component(const Component& other)
    : Object(other),
      _enabled(other._enabled),
      _runsUpdate(other._runsUpdate),
      _runsLateUpdate(other._runsLateUpdate) {}
Component::~Component() = default;

namespace {
// Classes of components met in this process, in the order met. Scenes belong to the main thread.
struct ComponentTypes {
    std::vector<const std::type_info*> types;
    std::unordered_map<std::type_index, int> index;
};
ComponentTypes& Types() {
    static ComponentTypes t;
    return t;
}
}  // namespace

int Component::IndexOfType(const std::type_info& type) {
    auto& t = Types();
    // The number is the class's position in types, so the two containers must grow together.
    auto [it, added] = t.index.try_emplace(std::type_index(type), static_cast<int>(t.types.size()));
    if (added) t.types.push_back(&type);
    return it->second;
}

bool Component::IsOfIndexedType(const Component& c, int index) {
    const auto& types = Types().types;
    // typeid sees the class built so far, so a component under construction does not match its
    // final class.
    return index >= 0 && static_cast<size_t>(index) < types.size() && *types[static_cast<size_t>(index)] == typeid(c);
}


const std::string& Component::tag() const {
    // Static, so the returned reference stays valid without a game object.
    static const std::string none = "Untagged";
    return _gameObject ? _gameObject->tag() : none;
}

bool Component::isActiveAndEnabled() const {
    return _enabled && _gameObject && _gameObject->activeInHierarchy() && !_destroyed;
}

void Component::SetEnabled(bool on) {
    if (_enabled == on) return;
    _enabled = on;
    if (!_gameObject || !_gameObject->activeInHierarchy() || !Lifecycle::Runs(_gameObject)) return;
    // Disable runs only if OnEnable did, which keeps the two hooks paired.
    if (on) Lifecycle::AwakeAndEnable(this);
    else if (_enabledCalled) Lifecycle::Disable(this);
}

// Leaves out _enabled on purpose: a disabled component on an active object can still run routines.
bool Component::CanRunRoutines() const { return _gameObject && _gameObject->activeInHierarchy() && !_destroyed; }

}  // namespace engine
