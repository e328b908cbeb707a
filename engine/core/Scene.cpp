#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"

namespace engine {

Scene::Scene(std::string name, int buildIndex, bool live) : _name(std::move(name)), _buildIndex(buildIndex), _live(live) {}

Scene::~Scene() {
    // Children before parents is handled by GameObject's destructor; roots go last-first so
    // later objects (which may refer to earlier ones) leave first.
    while (!_roots.empty()) _roots.pop_back();
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    out.reserve(_roots.size());
    for (auto& r : _roots) out.push_back(r.get());
    return out;
}

void Scene::AddRoot(std::unique_ptr<GameObject> go) {
    go->_scene = this;
    go->_parent = nullptr;
    _roots.push_back(std::move(go));
    GameObject::HierarchyChanged();
}

void Scene::InsertRoot(std::unique_ptr<GameObject> go, size_t index) {
    go->_scene = this;
    go->_parent = nullptr;
    index = std::min(index, _roots.size());
    _roots.insert(_roots.begin() + static_cast<std::ptrdiff_t>(index), std::move(go));
    GameObject::HierarchyChanged();
}

std::unique_ptr<GameObject> Scene::TakeRoot(GameObject* go) {
    auto it = std::find_if(_roots.begin(), _roots.end(), [go](auto& p) { return p.get() == go; });
    if (it == _roots.end()) return nullptr;
    auto owned = std::move(*it);
    _roots.erase(it);
    GameObject::HierarchyChanged();
    return owned;
}

int Scene::IndexOfRoot(const GameObject* go) const {
    for (size_t i = 0; i < _roots.size(); ++i)
        if (_roots[i].get() == go) return static_cast<int>(i);
    return -1;
}

void Scene::DestroyAll() {
    // Roots may create or destroy other roots in their hooks: work from a snapshot of handles.
    std::vector<Ref<GameObject>> roots;
    for (auto& r : _roots) roots.emplace_back(r.get());
    for (auto& r : roots)
        if (GameObject* g = r.get()) Lifecycle::DestroyGameObject(g);
    _roots.clear();
}

}  // namespace engine
