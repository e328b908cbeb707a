#pragma once
#include <filesystem>

// A contact sheet of every body area's selection framing: each area seen through its generated
// camera (the figure's skin in its browsing pose, traced from its distance field), the area itself tinted, with its
// number and name, for the boy and both girl skin types.
class AreaSheet {
public:
    static void Generate(const std::filesystem::path& contentDir, const std::filesystem::path& out);
};
