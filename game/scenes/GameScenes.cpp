#include "game/scenes/GameScenes.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace game {

void RegisterGameScenes() {
    // The start-up scene comes first in the build; the game flow fills it in.
    engine::SceneManager::Register("StartupScene", 0, [](engine::Scene&) {
        engine::GameObject::Create("Startup");
        engine::Log::Info("Start-up scene built");
    });
}

}  // namespace game
