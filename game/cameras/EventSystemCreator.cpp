/*
 * Replaces the input event systems already registered with one new persistent object, as soon as
 * the creator awakes.
 */
#include "game/cameras/EventSystemCreator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/cameras/InputEventSystem.h"

void EventSystemCreator::Awake() {
    // The loop walks a copy, so destructors erasing registry entries cannot disturb it.
    for (InputEventSystem* existing : InputEventSystem::All())
        if (!existing->IsMarkedForDestroy() && !existing->gameObject()->IsMarkedForDestroy())
            engine::Object::Destroy(existing->gameObject());
    engine::GameObject* go = engine::GameObject::Create(EVENT_SYSTEM_NAME);
    go->AddComponent<InputEventSystem>();
    engine::Object::DontDestroyOnLoad(go);
}
