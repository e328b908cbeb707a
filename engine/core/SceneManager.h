#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/AsyncOperation.h"

namespace engine {

class Scene;

// Scenes are built by registered C++ functions, found by name or build index. Loading replaces
// the current scene at the end of the frame; objects marked "don't destroy on load" live in a
// scene of their own that survives.
class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    static void Register(std::string name, int buildIndex, Builder builder);
    static bool IsRegistered(const std::string& name);
    static void ClearRegistry();
    static std::optional<std::string> NameOfIndex(int buildIndex);

    // Both return false (with one log line) for an unknown scene.
    static bool LoadScene(const std::string& name);
    static bool LoadScene(int buildIndex);
    static AsyncOperation LoadSceneAsync(const std::string& name);
    static AsyncOperation LoadSceneAsync(int buildIndex);

    static Scene* GetActiveScene();
    static Scene* DontDestroyOnLoadScene();
    static int sceneCountInBuildSettings();

    // Engine internals: run at the end of each frame.
    static void AdvanceAsyncLoads();
    static void ApplyPendingLoad();
    static void Shutdown();
    static bool HasPendingLoad();
};

}  // namespace engine
