/*
 * Converts language files between JSON and LocaleData. Reading throws nlohmann type errors for a
 * wrong overall structure but passes over single bad entries, so one of them does not cost the
 * whole file.
 */
#include "game/library/foundation/LocaleData.h"

namespace ZelkoTools {

void from_json(const nlohmann::json& j, LocaleData& d) {
    // Clears what the target held, since entries are appended below.
    d = LocaleData{};
    if (!j.is_object()) throw nlohmann::json::type_error::create(302, "a language file is one JSON object", &j);
    if (auto it = j.find("langCode"); it != j.end() && !it->is_null()) d.langCode = it->get<std::string>();
    auto it = j.find("data");
    if (it == j.end() || it->is_null()) return;
    if (!it->is_array()) throw nlohmann::json::type_error::create(302, "\"data\" must be an array", &*it);
    for (const auto& e : *it) {
        if (!e.is_object()) continue;
        auto sid = e.find("sid");
        auto text = e.find("localeString");
        if (sid == e.end() || !sid->is_string()) continue;
        LocaleEntry entry;
        entry.sid = sid->get<std::string>();
        // Only the sid is required: an entry without a usable text is kept with an empty one.
        if (text != e.end() && text->is_string()) entry.localeString = text->get<std::string>();
        d.data.push_back(std::move(entry));
    }
}

void to_json(nlohmann::json& j, const LocaleData& d) {
    // Made an array explicitly so that no entries are written as [] and not as null.
    nlohmann::json data = nlohmann::json::array();
    for (const auto& e : d.data) data.push_back({{"sid", e.sid}, {"localeString", e.localeString}});
    j = nlohmann::json{{"langCode", d.langCode}, {"data", data}};
}

}  // namespace ZelkoTools
