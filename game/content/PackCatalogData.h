#pragma once
#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The tattoo catalogue: packs with their object names, numbers, prices and unlock types, and
// the tattoos in each with their skin type, colour pack and colour index.
struct PackCatalogData {
    struct Tattoo {
        int number = 0;       // the number in the asset keys
        int itemNumber = 0;   // the number the pack item holds before the selection renumbers it
        std::string design;
        std::string designData;
        int skinType = 1;
        std::string colorPack;
        int colorIndex = 0;
        std::string rarity, unlockType;
        std::string templateKey, outlineKey;
    };
    struct Pack {
        int number = 0;
        std::string object, key, unlockType, title;
        int price = 0;
        std::vector<Tattoo> tattoos;
    };
    std::vector<Pack> packs;

    static std::optional<PackCatalogData> FromJson(const nlohmann::json& j, std::string& error);
    static std::shared_ptr<PackCatalogData> LoadFile(const std::filesystem::path& file);
    const Pack* FindPack(int number) const;
};
