/*
 * Picks the default data folder and changes the application state held in the engine context,
 * passing pause and focus changes on to Engine.
 */
#include "engine/core/Application.h"

#include <cstdlib>

#include "engine/core/Engine.h"

namespace engine {

std::filesystem::path Application::DefaultDataPath(const std::string& name) {
    // A variable that is set but empty counts as unset.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / name;
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / name;
    return std::filesystem::temp_directory_path() / name;
}

void Application::SetIdentity(std::string name, std::string title) {
    State& s = S();
    s.name = name.empty() ? std::string("game") : std::move(name);
    // Reads s.name, not the moved-from parameter, so the name must be assigned first.
    s.title = title.empty() ? s.name : std::move(title);
}

void Application::Configure(std::filesystem::path data, std::filesystem::path content, std::string version, bool headless) {
    State& s = S();
    s.dataPath = std::move(data);
    s.contentPath = std::move(content);
    s.version = std::move(version);
    s.headless = headless;
    // Written directly, so starting a run sends no pause or focus events.
    s.focused = true;
    s.paused = false;
    s.quitRequested = false;
}

void Application::SetPaused(bool paused) {
    if (S().paused == paused) return;
    // Stored before delivery, so hooks that ask isPaused see the new value and a nested call with
    // the same value returns at once.
    S().paused = paused;
    Engine::DeliverPause(paused);
}

void Application::SetFocused(bool focused) {
    if (S().focused == focused) return;
    S().focused = focused;
    Engine::DeliverFocus(focused);
}

}  // namespace engine
