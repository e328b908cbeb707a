#pragma once
#include <filesystem>
#include <functional>
#include <vector>

#include "game/content/DesignData.h"

namespace engine {
class GameObject;
}

// Wiring of the tattoo stage's components into the tattoo templates.
class TattooTemplates {
public:
    // Adds to a tattoo template's root what the stage needs from it.
    using Installer = std::function<void(engine::GameObject& root, const DesignData& design)>;

    // Re-registers every tattoo template key of the catalogue as the content's template
    // (ContentTemplates::BuildTattoo) plus the `Tattoo` component with its contour trigger
    // bindings, then each of `installers` in order (the colour step adds its own there). Call it
    // after ContentTemplates::Register. Returns the number of templates registered.
    static int Register(std::vector<Installer> installers = {});
    static int Register(const std::filesystem::path& contentDir, std::vector<Installer> installers);

    // What Register does to one template's root: the content's build, `Tattoo`, the installers.
    static void Build(engine::GameObject& root, const DesignData& design, const std::filesystem::path& contentDir,
                      const std::vector<Installer>& installers);
};
