/*
 * Ties the life of an object to its registry slot and routes requests to destroy it or keep it
 * across scene loads. Constructors claim or fill a slot and the destructor frees it, which makes
 * old handles resolve to null. Destroy hands a due time to Engine, while DestroyImmediate picks
 * the teardown path by dynamic type.
 */
#include "engine/core/Object.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

Object::Object(std::string name) : _name(std::move(name)), _id(ObjectRegistry::Allocate(this)) {}

Object::Object(const Object& other) : _name(other._name) {
    ObjectId reserved = ObjectRegistry::Remap(other._id);
    // Remap returns the id unchanged when the source is not part of the active clone, and the copy
    // then needs a slot of its own.
    if (reserved != other._id && ObjectRegistry::ActiveCloneMap()) {
        _id = reserved;
        ObjectRegistry::Fill(_id, this);
    } else {
        _id = ObjectRegistry::Allocate(this);
    }
}

Object::~Object() { ObjectRegistry::Free(_id); }

void Object::NameChanged() { GameObject::HierarchyChanged(); }

void Object::Destroy(Object* obj, float delay) {
    if (!obj || obj->_markedForDestroy) return;
    if (dynamic_cast<Transform*>(obj)) {
        Log::Warning("Destroying the transform of '{}' is not allowed; destroy its object instead", obj->name());
        return;
    }
    // Marking now makes repeated calls return early. A delayed request stays unmarked, so a later
    // Destroy without delay can still overtake it.
    if (delay <= 0) obj->_markedForDestroy = true;
    Engine::ScheduleDestroy(obj, Time::timeAsDouble() + (delay > 0 ? delay : 0));
}

void Object::DestroyImmediate(Object* obj) {
    if (!obj) return;
    // Transforms are tested before components, so one is never passed to DestroyComponent.
    if (auto* go = dynamic_cast<GameObject*>(obj)) {
        Lifecycle::DestroyGameObject(go);
    } else if (dynamic_cast<Transform*>(obj)) {
        Log::Warning("Destroying the transform of '{}' is not allowed; destroy its object instead", obj->name());
    } else if (auto* c = dynamic_cast<Component*>(obj)) {
        Lifecycle::DestroyComponent(c);
    } else {
        delete obj;
    }
}

void Object::DontDestroyOnLoad(Object* obj) {
    GameObject* go = dynamic_cast<GameObject*>(obj);
    if (!go)
        if (auto* c = dynamic_cast<Component*>(obj)) go = c->gameObject();
    if (!go) return;
    while (go->parent()) go = go->parent();
    Scene* target = SceneManager::DontDestroyOnLoadScene();
    if (!target || go->scene() == target || !go->scene()) return;
    // Scenes own their root objects, so ownership is taken out of the old scene before the new one
    // receives it.
    auto owned = go->scene()->TakeRoot(go);
    if (!owned) return;
    target->AddRoot(std::move(owned));
    GameObject::HierarchyChanged();
}

}  // namespace engine

namespace engine {
Object::Object(std::string name, ObjectId reserved) : _name(std::move(name)), _id(reserved) {
    ObjectRegistry::Fill(_id, this);
}
}  // namespace engine
