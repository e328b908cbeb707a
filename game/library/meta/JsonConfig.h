#pragma once
#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace ZelkoTools {

// Configuration assets are JSON documents. A config class T reads itself with from_json and
// builds its lookup tables in OnEnable(), as an asset does when it is enabled. Bad input is
// logged and gives no config.
template <class T>
std::optional<T> LoadJsonConfig(std::string_view text, std::string_view what = "config") {
    T config;
    try {
        nlohmann::json::parse(text).get_to(config);
    } catch (const std::exception& e) {
        engine::Log::Error("[ERROR] Unable to read {}: {}", what, e.what());
        return std::nullopt;
    }
    config.OnEnable();
    return config;
}

template <class T>
std::optional<T> LoadJsonConfigFile(const std::filesystem::path& path) {
    auto text = engine::Files::Read(path, engine::FileKind::ContentJson);
    if (!text) {
        engine::Log::Error("[ERROR] Unable to read config file: {}", path.string());
        return std::nullopt;
    }
    return LoadJsonConfig<T>(*text, path.string());
}

}  // namespace ZelkoTools
