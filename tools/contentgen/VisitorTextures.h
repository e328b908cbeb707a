#pragma once
#include <filesystem>
#include <string>

// The visitor's numbered textures (skins, clothes, feet, eyes, teeth, hair) and the mohawk
// materials, drawn from the colour recipes in content/visitors/visitors.json. `group` is one of
// skins, clothes, faces, hair: each is its own build step.
class VisitorTextures {
public:
    static void Generate(const std::filesystem::path& source, const std::string& group,
                         const std::filesystem::path& contentDir);
};
