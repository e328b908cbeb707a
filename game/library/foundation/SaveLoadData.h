#pragma once
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/library/foundation/TypeName.h"

namespace ZelkoTools {

// File helpers: objects as binary files or JSON, built-in text resources, and the per-version
// save folder. Objects go through nlohmann::json (to_json/from_json). The binary form is CBOR of
// {"type": class name, "data": value}, so a file names what it holds and a file of another type
// or a damaged one reads as none (with a log line) instead of as a wrong value.
class SaveLoadData {
public:
    using Bytes = std::vector<uint8_t>;

    // Persistent folder + "/v" + app version + "/", fixed for the run of the app.
    static const std::string& SaveConfigPath();

    static bool SaveBytesToFile(const std::string& Name, const std::string& Path, const Bytes& Data, const std::string& PostFix);
    static std::optional<Bytes> LoadBytesFromFile(const std::string& Name, const std::string& Path, const std::string& PostFix);
    static std::optional<Bytes> LoadBytesFromResourcesData(const std::string& fileName);
    static std::optional<std::string> LoadTextFileFromRes(const std::string& FileName);
    // All lines of the file joined without line breaks; none when it cannot be read.
    static std::optional<std::string> LoadTextFile(const std::string& FilePath);

    // The resource's JSON as a T; none when the resource is missing, empty or not a T (logged).
    template <class T>
    static std::optional<T> LoadObjectFromJSONRes(const std::string& FileName);
    template <class T>
    static std::optional<T> LoadObjectFromResourcesData(const std::string& FileName) {
        return FromByteArray<T>(LoadBytesFromResourcesData(FileName));
    }

    template <class T>
    static Bytes ToByteArray(const T& data);
    template <class T>
    static std::optional<T> FromByteArray(const std::optional<Bytes>& byteArray);
    template <class T>
    static std::optional<T> LoadObjectFromFile(const std::string& path) {
        return FromByteArray<T>(ReadFile(path));
    }
    // Every file of the folder whose name matches the pattern ("*" and "?" wildcards), in name
    // order, that reads as a T; none when no file matches.
    template <class T>
    static std::optional<std::vector<T>> LoadObjects(const std::string& path, const std::string& pathPattern);

    template <class T>
    static bool SaveAsJSON(const T& SaveData, const std::string& Path, const std::string& FileName) {
        return WriteText(Path + FileName + ".json", nlohmann::json(SaveData).dump(2));
    }
    // For content preparation: writes the object's bytes to "Assets/BB/Resources/<name>.bytes"
    // below the working folder.
    template <class T>
    static bool SaveObjectToResourceFolder(const T& Object, const std::string& FileName) {
        return SaveBytesToFile(FileName, "Assets/BB/Resources/", ToByteArray(Object), ".bytes");
    }

    static std::optional<Bytes> ReadFile(const std::string& path);
    static std::vector<std::string> MatchingFiles(const std::string& path, const std::string& pattern);
    static bool WildcardMatch(const std::string& name, const std::string& pattern);

private:
    static bool WriteText(const std::string& file, const std::string& text);
    static void LogFailure(const std::string& what, const std::string& detail);
};

template <class T>
std::optional<T> SaveLoadData::LoadObjectFromJSONRes(const std::string& FileName) {
    auto text = LoadTextFileFromRes(FileName);
    if (!text || text->empty()) return std::nullopt;
    try {
        return nlohmann::json::parse(*text).get<T>();
    } catch (const std::exception& e) {
        LogFailure("resource " + FileName, e.what());
        return std::nullopt;
    }
}

template <class T>
SaveLoadData::Bytes SaveLoadData::ToByteArray(const T& data) {
    return nlohmann::json::to_cbor(nlohmann::json{{"type", TypeName<T>()}, {"data", data}});
}

template <class T>
std::optional<T> SaveLoadData::FromByteArray(const std::optional<Bytes>& byteArray) {
    if (!byteArray) return std::nullopt;
    try {
        auto j = nlohmann::json::from_cbor(*byteArray);
        auto type = j.is_object() ? j.find("type") : j.end();
        if (!j.is_object() || type == j.end() || !type->is_string() || !j.contains("data")) {
            LogFailure("binary object", "it is not a saved object (" + std::to_string(byteArray->size()) + " bytes)");
            return std::nullopt;
        }
        if (type->get<std::string>() != TypeName<T>()) {
            LogFailure("binary object", "it holds a " + type->get<std::string>() + ", not a " + TypeName<T>());
            return std::nullopt;
        }
        return j.at("data").get<T>();
    } catch (const std::exception& e) {
        LogFailure("binary object", e.what());
        return std::nullopt;
    }
}

template <class T>
std::optional<std::vector<T>> SaveLoadData::LoadObjects(const std::string& path, const std::string& pathPattern) {
    auto files = MatchingFiles(path, pathPattern);
    if (files.empty()) return std::nullopt;
    std::vector<T> out;
    for (const auto& f : files)
        if (auto v = LoadObjectFromFile<T>(f)) out.push_back(std::move(*v));
    return out;
}

}  // namespace ZelkoTools
