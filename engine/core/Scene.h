#pragma once
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

// A loaded scene: owns its root objects. Only a live scene runs life-cycle hooks; template
// holders are scenes that never go live.
class Scene {
public:
    Scene(std::string name, int buildIndex, bool live = true);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return _name; }
    int buildIndex() const { return _buildIndex; }
    bool isLive() const { return _live; }
    std::vector<GameObject*> GetRootGameObjects() const;
    size_t rootCount() const { return _roots.size(); }

    // Engine internals.
    void AddRoot(std::unique_ptr<GameObject> go);
    std::unique_ptr<GameObject> TakeRoot(GameObject* go);
    void InsertRoot(std::unique_ptr<GameObject> go, size_t index);
    int IndexOfRoot(const GameObject* go) const;
    void SetLive(bool live) { _live = live; }
    void DestroyAll();  // OnDisable/OnDestroy for everything, then frees it

private:
    std::string _name;
    int _buildIndex;
    bool _live;
    std::vector<std::unique_ptr<GameObject>> _roots;
};

}  // namespace engine
