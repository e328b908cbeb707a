#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Transform.h"

namespace engine {

Component::Component() = default;
Component::Component(const Component& other) : Object(other), _enabled(other._enabled) {}
Component::~Component() = default;


const std::string& Component::tag() const {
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
    if (on) Lifecycle::AwakeAndEnable(this);
    else if (_enabledCalled) Lifecycle::Disable(this);
}

bool Component::CanRunRoutines() const { return _gameObject && _gameObject->activeInHierarchy() && !_destroyed; }

}  // namespace engine
