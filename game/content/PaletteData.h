#pragma once
#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Color.h"

// The ink palette as generated: every ink with its painting colour and bottle gradient, and per
// colour pack the start inks of each tattoo (by colour index). The game's palette is filled from it.
struct PaletteData {
    struct Ink {
        std::string name, colorName;
        engine::Color paintingItem, gradientColor1, gradientColor2;
    };
    struct ItemStart {
        std::string name;
        int colorIndex = 0;
        std::vector<std::string> startCounterColors, startPaitingColors;
    };
    struct PackStart {
        std::string name, packNames;
        std::vector<ItemStart> items;
    };
    std::vector<Ink> colorItems;
    std::vector<PackStart> packStartColors;

    static std::optional<PaletteData> FromJson(const nlohmann::json& j, std::string& error);
    static std::shared_ptr<PaletteData> LoadFile(const std::filesystem::path& file);
    // "#rrggbb" or "#rrggbbaa"; nothing for other text.
    static std::optional<engine::Color> ParseColor(const std::string& hex);
    const ItemStart* Find(const std::string& packNames, int colorIndex) const;
};
