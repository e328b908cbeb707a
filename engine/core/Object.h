#pragma once
#include <string>

#include "engine/core/ObjectRegistry.h"

namespace engine {

class GameObject;

// Base of everything that lives in a scene and can be referred to by a Ref<T>.
class Object {
public:
    explicit Object(std::string name = {});
    // Takes a slot reserved earlier (clones of templates).
    Object(std::string name, ObjectId reserved);
    virtual ~Object();
    Object& operator=(const Object&) = delete;

    const std::string& name() const { return _name; }
    void SetName(std::string name) {
        _name = std::move(name);
        if (_isGameObject) NameChanged();
    }
    ObjectId id() const { return _id; }
    int GetInstanceID() const { return static_cast<int>(_id.index); }

    // Destruction happens at the end of the frame (after `delay` seconds of game time when
    // given); DestroyImmediate acts at once. Both accept null and already-destroyed objects.
    static void Destroy(Object* obj, float delay = 0.0f);
    static void DestroyImmediate(Object* obj);
    static void DontDestroyOnLoad(Object* obj);

    bool IsMarkedForDestroy() const { return _markedForDestroy; }

protected:
    // Copies made while cloning a template take the slot reserved for them.
    Object(const Object& other);

private:
    friend class GameObject;
    friend class Component;
    friend class Engine;
    friend class Lifecycle;
    void NameChanged();  // a game object's name is part of the hierarchy paths lead through
    std::string _name;
    ObjectId _id;
    bool _markedForDestroy = false;
    bool _isGameObject = false;  // set by GameObject's constructor
};

}  // namespace engine
