#pragma once
#include <filesystem>

// One picture of every tattoo design (coloured layers under the outline, the bare outline, the
// stencil) and every skin tone, so that a person can judge the content at a glance.
class ContactSheet {
public:
    static void Generate(const std::filesystem::path& sourceDir, const std::filesystem::path& contentDir,
                         const std::filesystem::path& out);
};
