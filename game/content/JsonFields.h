#pragma once
#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

// Field readers shared by the content readers: each throws JsonFields::Bad with a short reason.
// Numbers are read through ContentNumbers, which checks each against its range.
struct JsonFields {
    struct Bad : std::runtime_error {
        using std::runtime_error::runtime_error;
    };
    using json = nlohmann::json;
    static const json& Need(const json& j, const char* key) {
        if (!j.is_object() || !j.contains(key)) throw Bad(std::string("missing \"") + key + "\"");
        return j[key];
    }
    static std::string Str(const json& j, const char* key) {
        const json& v = Need(j, key);
        if (!v.is_string()) throw Bad(std::string("\"") + key + "\" is not a string");
        return v.get<std::string>();
    }
    static const json& Arr(const json& j, const char* key) {
        const json& v = Need(j, key);
        if (!v.is_array()) throw Bad(std::string("\"") + key + "\" is not a list");
        return v;
    }
    // Parses a file as JSON, or nothing with the reason in `error`.
    static std::optional<json> ReadFile(const std::filesystem::path& file, std::string& error);

    // Reads a content file into T through T::FromJson; on failure logs "<what> <file> <reason>"
    // once and gives null.
    template <class T>
    static std::shared_ptr<T> Load(const std::filesystem::path& file, const char* what) {
        std::string error;
        auto j = ReadFile(file, error);
        std::optional<T> value;
        if (j) value = T::FromJson(*j, error);
        if (!value) {
            LogLoadFailure(what, file, error);
            return nullptr;
        }
        return std::make_shared<T>(std::move(*value));
    }
    static void LogLoadFailure(const char* what, const std::filesystem::path& file, const std::string& error);
};
