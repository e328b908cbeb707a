#pragma once
#include <filesystem>

// The catalogue side of the content: tattoo packs, the ink palette, the body areas with their
// border pictures and the area cameras, and the language resources.
class Catalog {
public:
    static void Generate(const std::filesystem::path& sourceDir, const std::filesystem::path& contentDir);
    static void GenerateLocales(const std::filesystem::path& sourceDir, const std::filesystem::path& contentDir);
    // The number a pack item holds before the selection renumbers it (39 -> 9, 1011 -> 11...).
    static int ItemNumberFor(int pack, int tattoo);
};
