#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace ZelkoTools {

struct LocaleEntry {
    std::string sid;
    std::string localeString;
};

// One language file: {"langCode": "EN", "data": [{"sid": ..., "localeString": ...}, ...]}.
struct LocaleData {
    std::string langCode;
    std::vector<LocaleEntry> data;

    std::string GetFileName(bool a_json) const { return "Locale_" + langCode + (a_json ? ".json" : ".bytes"); }
};

// Reading is lenient where content may be sloppy: missing members read as empty, entries that
// are not objects of two texts are skipped. A value of the wrong kind for "langCode" or "data"
// makes the file unreadable.
void from_json(const nlohmann::json& j, LocaleData& d);
void to_json(nlohmann::json& j, const LocaleData& d);

}  // namespace ZelkoTools
