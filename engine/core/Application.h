#pragma once
#include <filesystem>
#include <string>

namespace engine {

// What the app knows about itself: its folders, version, focus and whether it should quit.
class Application {
public:
    // The data folder: preferences, photos, saved textures, logs, analytics.
    static const std::filesystem::path& persistentDataPath() { return s_dataPath; }
    // The folder asset keys resolve in (the generated content).
    static const std::filesystem::path& contentPath() { return s_contentPath; }
    static const std::string& version() { return s_version; }
    // The application's name as the game passes it in: file and folder names ("my-game").
    static const std::string& name() { return s_name; }
    // The name a player reads (window title, notifications): "My Game".
    static const std::string& title() { return s_title; }
    static bool isHeadless() { return s_headless; }
    static bool isFocused() { return s_focused; }
    static bool isPaused() { return s_paused; }

    static void Quit() { s_quitRequested = true; }
    static bool quitRequested() { return s_quitRequested; }

    // Delivers OnApplicationPause / OnApplicationFocus to the active components.
    static void SetPaused(bool paused);
    static void SetFocused(bool focused);

    // The default data folder of an application named `name`: $XDG_DATA_HOME/<name>, else
    // ~/.local/share/<name>.
    static std::filesystem::path DefaultDataPath(const std::string& name);
    static std::filesystem::path DefaultDataPath() { return DefaultDataPath(s_name); }

    // Engine internals.
    static void Configure(std::filesystem::path data, std::filesystem::path content, std::string version, bool headless);
    static void SetIdentity(std::string name, std::string title);

private:
    static inline std::filesystem::path s_dataPath;
    static inline std::filesystem::path s_contentPath;
    static inline std::string s_version;
    static inline std::string s_name = "game";
    static inline std::string s_title = "Game";
    static inline bool s_headless = true;
    static inline bool s_focused = true;
    static inline bool s_paused = false;
    static inline bool s_quitRequested = false;
};

}  // namespace engine
