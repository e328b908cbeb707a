/*
 * Serves named texts, looking first in a map kept in the engine context and then in files under
 * the content path. Registering an existing name replaces its text, and a registered text hides a
 * file of the same name.
 */
#include "engine/assets/Resources.h"

#include <map>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Files.h"

namespace engine {

namespace {
// Registered texts last one engine run: cleared at shutdown.
struct ResourcesHooks {
    ResourcesHooks() { Engine::AddHook(FramePhase::Shutdown, [] { Resources::Clear(); }); }
};

struct RegisteredTexts {
    std::map<std::string, std::string> texts;
};

std::map<std::string, std::string>& Texts() {
    EngineContext& context = EngineContext::Current();
    // Fetched for its constructor, which hooks Clear() to the shutdown phase.
    context.Get<ResourcesHooks>();
    return context.Get<RegisteredTexts>().texts;
}
}  // namespace

void Resources::RegisterText(const std::string& name, std::string text) { Texts()[name] = std::move(text); }

std::optional<std::string> Resources::LoadText(const std::string& name) {
    if (auto it = Texts().find(name); it != Texts().end()) return it->second;
    auto root = Application::contentPath() / "Resources";
    for (const char* suffix : {"", ".txt", ".json"}) {
        auto file = Files::ResolveInside(root, name + suffix);
        // A name that does not resolve inside the root ends the search at once; a merely missing
        // file moves on to the next suffix.
        if (!file) return std::nullopt;
        std::error_code ec;
        if (std::filesystem::is_regular_file(*file, ec)) return Files::Read(*file, FileKind::ContentJson);
    }
    return std::nullopt;
}

void Resources::Clear() { Texts().clear(); }

}  // namespace engine
