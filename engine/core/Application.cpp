#include "engine/core/Application.h"

#include <cstdlib>

#include "engine/core/Engine.h"

namespace engine {

std::filesystem::path Application::DefaultDataPath(const std::string& name) {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / name;
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / name;
    return std::filesystem::temp_directory_path() / name;
}

void Application::SetIdentity(std::string name, std::string title) {
    s_name = name.empty() ? std::string("game") : std::move(name);
    s_title = title.empty() ? s_name : std::move(title);
}

void Application::Configure(std::filesystem::path data, std::filesystem::path content, std::string version, bool headless) {
    s_dataPath = std::move(data);
    s_contentPath = std::move(content);
    s_version = std::move(version);
    s_headless = headless;
    s_focused = true;
    s_paused = false;
    s_quitRequested = false;
}

void Application::SetPaused(bool paused) {
    if (s_paused == paused) return;
    s_paused = paused;
    Engine::DeliverPause(paused);
}

void Application::SetFocused(bool focused) {
    if (s_focused == focused) return;
    s_focused = focused;
    Engine::DeliverFocus(focused);
}

}  // namespace engine
