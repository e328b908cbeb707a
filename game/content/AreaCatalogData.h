#pragma once
#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

// The body areas of each visitor kind: where each lies on the figure (visitor space, metres),
// which side faces out, its size, the visitor attachment point of its body part, whether it has
// an alternative work model, and its border picture.
struct AreaCatalogData {
    struct Area {
        int area = 0;
        std::string name, side, border;
        engine::Vector3 at;
        engine::Vector2 size;
        int attach = 0;
        bool alternative = false;
    };
    std::vector<Area> boy, girl;

    const Area* Find(bool isGirl, int area) const;
    static std::optional<AreaCatalogData> FromJson(const nlohmann::json& j, std::string& error);
    static std::shared_ptr<AreaCatalogData> LoadFile(const std::filesystem::path& file);
};
