#pragma once
#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

// Field readers shared by the content readers: each throws JsonFields::Bad with a short reason.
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
    static int Int(const json& j, const char* key) {
        const json& v = Need(j, key);
        if (!v.is_number_integer()) throw Bad(std::string("\"") + key + "\" is not a whole number");
        return v.get<int>();
    }
    static double Num(const json& j, const char* key) {
        const json& v = Need(j, key);
        if (!v.is_number()) throw Bad(std::string("\"") + key + "\" is not a number");
        return v.get<double>();
    }
    static const json& Arr(const json& j, const char* key) {
        const json& v = Need(j, key);
        if (!v.is_array()) throw Bad(std::string("\"") + key + "\" is not a list");
        return v;
    }
    // Parses a file as JSON, or nothing with the reason in `error`.
    static std::optional<json> ReadFile(const std::filesystem::path& file, std::string& error);
};
