#pragma once

namespace engine {

class Component;
class GameObject;

// The life-cycle rules in one place: what runs when an object becomes active or inactive, when
// a component is enabled or disabled, and when things are destroyed.
class Lifecycle {
public:
    static bool Runs(const GameObject* go);  // in a live scene and not suppressed
    static void Activate(GameObject* go);    // go just became active in hierarchy
    static void Deactivate(GameObject* go);  // go just became inactive in hierarchy
    static void Enable(Component* c);
    static void Disable(Component* c);
    static void AwakeAndEnable(Component* c);
    static void DestroyComponent(Component* c);
    static void DestroyGameObject(GameObject* go);

private:
    static void NotifyDestroyTree(GameObject* go);
};

}  // namespace engine
