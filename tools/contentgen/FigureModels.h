#pragma once
#include <filesystem>
#include <string>

// The visitor figure's meshes for one visitor kind ("Girl" or "Boy"): every part of the smooth
// body, its clothes, hair, face and accessories, meshed once from its distance field.
class FigureModels {
public:
    static void Generate(const std::string& kind, const std::filesystem::path& contentDir);
    static std::string Key(bool girl, const std::string& part);
};
