/*
 * Turns a JSON object of device answers into a PlatformSettings and hands it to the engine
 * services and the library. Load checks the file and reads it whole, Parse takes the keys one by
 * one and stops at the first bad one, and Apply passes the values on later. Both readers return
 * nullopt with `error` filled on failure, so a half-filled object never reaches the caller.
 */
#include "app/PlatformSettings.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "game/library/foundation/SystemLanguageInfo.h"

namespace {

// The match is exact and case-sensitive: "Granted" gives nullopt, which Parse reports as a bad
// value.
std::optional<engine::GalleryPermission> PermissionOf(const std::string& s) {
    if (s == "granted") return engine::GalleryPermission::Granted;
    if (s == "denied") return engine::GalleryPermission::Denied;
    if (s == "not-asked") return engine::GalleryPermission::ShouldAsk;
    return std::nullopt;
}

}  // namespace

std::optional<PlatformSettings> PlatformSettings::Load(const std::string& file, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = "--platform '" + file + "' is not a readable file";
        return std::nullopt;
    }
    // A failed size query returns the largest possible value, so it is refused here too. A file of
    // exactly 65536 bytes still passes.
    if (std::filesystem::file_size(file, ec) > 64 * 1024) {
        error = "--platform '" + file + "' is larger than 64 KiB";
        return std::nullopt;
    }
    std::ifstream in(file);
    std::stringstream ss;
    ss << in.rdbuf();
    // Copying through rdbuf leaves the flags of `in` alone, so this catches a failed open. An
    // empty file goes on to Parse, which refuses it as not an object.
    if (!in && !in.eof()) {
        error = "--platform '" + file + "' cannot be read";
        return std::nullopt;
    }
    auto s = Parse(ss.str(), error);
    if (!s) error = "--platform '" + file + "': " + error;
    return s;
}

std::optional<PlatformSettings> PlatformSettings::Parse(const std::string& text, std::string& error) {
    // With exceptions turned off, broken text gives a discarded value, which the object test below
    // rejects just like an array or a number.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    PlatformSettings out;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const auto& v = it.value();
        auto bad = [&](const char* want) {
            error = "key \"" + key + "\" must be " + want;
            return std::nullopt;
        };
        if (key == "galleryPermission" || key == "galleryAnswer") {
            auto p = v.is_string() ? PermissionOf(v.get<std::string>()) : std::nullopt;
            // "not-asked" is a valid state to start from, but it cannot be what the player
            // answers.
            if (!p || (key == "galleryAnswer" && *p == engine::GalleryPermission::ShouldAsk))
                return bad(key == "galleryAnswer" ? "\"granted\" or \"denied\"" : "\"granted\", \"denied\" or \"not-asked\"");
            (key == "galleryPermission" ? out.galleryPermission : out.galleryAnswer) = p;
        } else if (key == "systemLanguage" || key == "versionText" || key == "privacyUrl") {
            if (!v.is_string() || v.get<std::string>().empty()) return bad("a non-empty string");
            const std::string s = v.get<std::string>();
            if (key == "systemLanguage") out.systemLanguage = s;
            else if (key == "versionText") out.versionText = s;
            else {
                if (s.rfind("http://", 0) != 0 && s.rfind("https://", 0) != 0) return bad("an http:// or https:// address");
                out.device.privacyUrl = s;
            }
        } else if (key == "handheld" || key == "termsGate") {
            if (!v.is_boolean()) return bad("true or false");
            if (key == "handheld") out.device.handheld = v.get<bool>();
            else out.device.termsGate = v.get<bool>();
        } else if (key == "systemMemoryMB" || key == "graphicsMemoryMB" || key == "processorCount") {
            // The range is checked as long long before the value is narrowed to int. A number
            // written as 2048.0 is not an integer here and is refused.
            if (!v.is_number_integer() || v.get<long long>() < 0 || v.get<long long>() > 1'000'000)
                return bad("a whole number from 0 to 1000000");
            const int n = v.get<int>();
            if (key == "systemMemoryMB") out.device.systemMemoryMB = n;
            else if (key == "graphicsMemoryMB") out.device.graphicsMemoryMB = n;
            else out.device.processorCount = n;
        } else {
            error = "unknown key \"" + key + "\"";
            return std::nullopt;
        }
    }
    return out;
}

void PlatformSettings::Apply() const {
    engine::DeviceInfo::Set(device);
    // An answer the file leaves out keeps the service as it is, whereas `device` is set as a
    // whole, defaults included.
    if (galleryPermission) engine::Gallery::SetPermission(*galleryPermission);
    if (galleryAnswer) engine::Gallery::SetPermissionAnswer(*galleryAnswer);
    if (systemLanguage) ZelkoTools::SystemLanguageInfo::Override(ZelkoTools::SystemLanguageInfo::FromLocaleName(*systemLanguage));
}
