/*
 * Converts effect definitions to and from JSON and indexes them by id. Loading fills only
 * allEffects; OnEnable then copies the entries into the table that Get and GetCopy search, so
 * lookups don't see the list, or later edits to it, until OnEnable runs.
 */
#include "game/library/meta/EffectsConfig.h"

#include "engine/core/Log.h"

namespace ZelkoTools {

namespace {
// Type names as written in the asset, or their numbers.
EffectData::EType ParseType(const nlohmann::json& j) {
    // The range matches the six names below: 5 is accepted, while 6 or -1 throws.
    if (j.is_number_integer()) {
        int v = j.get<int>();
        if (v < 0 || v > 5) throw std::invalid_argument("unknown effect type number " + std::to_string(v));
        return EffectData::EType(v);
    }
    static const char* names[] = {"ATTRIBUTE_MODIFIER", "SPAWN_OBJECT", "PLACEHOLDER", "PLACEHODLER_2", "PLACEHOLDER_3", "PLACEHOLDER_4"};
    std::string s = j.get<std::string>();
    // The index of the matching name becomes the enum value, so "SPAWN_OBJECT" gives 1 and the
    // array order must follow the numbering of EType.
    for (int i = 0; i < 6; ++i)
        if (s == names[i]) return EffectData::EType(i);
    throw std::invalid_argument("unknown effect type " + s);
}
}  // namespace

void to_json(nlohmann::json& j, const EffectData& d) {
    // The type goes out as its number, which ParseType also accepts.
    j = nlohmann::json{{"id", d.id}, {"type", int(d.type)}, {"duration", d.duration}, {"payload", d.payload}};
}

void from_json(const nlohmann::json& j, EffectData& d) {
    d.id = j.value("id", std::string());
    d.type = j.contains("type") ? ParseType(j["type"]) : EffectData::EType::ATTRIBUTE_MODIFIER;
    d.duration = j.value("duration", 0.0f);
    d.payload = j.value("payload", std::vector<std::string>{});
}

void EffectsConfig::OnEnable() {
    m_table.clear();
    // The first entry with an id stays in the table; a later one is only logged.
    for (const auto& e : allEffects)
        if (!m_table.emplace(e.id, e).second) engine::Log::Error("[ERROR] Duplicate effect id in config! {}", e.id);
}

const EffectData* EffectsConfig::Get(const std::string& a_id) const {
    auto it = m_table.find(a_id);
    return it == m_table.end() ? nullptr : &it->second;
}

std::optional<EffectData> EffectsConfig::GetCopy(const std::string& a_id) const {
    const EffectData* d = Get(a_id);
    return d ? std::optional<EffectData>(*d) : std::nullopt;
}

void to_json(nlohmann::json& j, const EffectsConfig& c) { j = nlohmann::json{{"allEffects", c.allEffects}}; }

void from_json(const nlohmann::json& j, EffectsConfig& c) {
    c.allEffects = j.value("allEffects", std::vector<EffectData>{});
}

}  // namespace ZelkoTools
