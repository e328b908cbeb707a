/*
 * Gathers lights afresh on each call by walking the object trees of the active scene and then of
 * the persistent one, passing over a scene that is null.
 */
#include "engine/scene3d/Light.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace engine {

std::vector<Light*> Light::All() {
    std::vector<Light*> out;
    for (Scene* s : {SceneManager::GetActiveScene(), SceneManager::DontDestroyOnLoadScene()}) {
        if (!s) continue;
        for (GameObject* root : s->GetRootGameObjects())
            for (Light* l : root->GetComponentsInChildren<Light>())
                if (l->enabled()) out.push_back(l);
    }
    return out;
}

}  // namespace engine
