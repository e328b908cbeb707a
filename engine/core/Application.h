#pragma once
#include <filesystem>
#include <string>

#include "engine/core/EngineContext.h"

namespace engine {

// What the app knows about itself: its folders, version, focus and whether it should quit.
// The values belong to the engine context: what is set before Engine::Init stays for that run.
class Application {
public:
    // The data folder: preferences, photos, saved textures, logs, analytics.
    static const std::filesystem::path& persistentDataPath() { return S().dataPath; }
    // The folder asset keys resolve in (the generated content).
    static const std::filesystem::path& contentPath() { return S().contentPath; }
    static const std::string& version() { return S().version; }
    // The application's name as the game passes it in: file and folder names ("my-game").
    static const std::string& name() { return S().name; }
    // The name a player reads (window title, notifications): "My Game".
    static const std::string& title() { return S().title; }
    static bool isHeadless() { return S().headless; }
    static bool isFocused() { return S().focused; }
    static bool isPaused() { return S().paused; }

    static void Quit() { S().quitRequested = true; }
    static bool quitRequested() { return S().quitRequested; }

    // Delivers OnApplicationPause / OnApplicationFocus to the active components.
    static void SetPaused(bool paused);
    static void SetFocused(bool focused);

    // The default data folder of an application named `name`: $XDG_DATA_HOME/<name>, else
    // ~/.local/share/<name>.
    static std::filesystem::path DefaultDataPath(const std::string& name);
    static std::filesystem::path DefaultDataPath() { return DefaultDataPath(S().name); }

    // Engine internals.
    static void Configure(std::filesystem::path data, std::filesystem::path content, std::string version, bool headless);
    static void SetIdentity(std::string name, std::string title);

private:
    struct State {
        std::filesystem::path dataPath;
        std::filesystem::path contentPath;
        std::string version;
        std::string name = "game";
        std::string title = "Game";
        bool headless = true;
        bool focused = true;
        bool paused = false;
        bool quitRequested = false;
    };
    static State& S() { return EngineContext::Current().Get<State>(); }
};

}  // namespace engine
