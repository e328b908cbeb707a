/*
 * Keeps named floats and texts in two maps and converts them to and from JSON. Reading an unknown
 * name gives 0 or empty text without adding an entry. Writing returns the stored value, while an
 * empty name stores nothing.
 */
#include "game/library/meta/StatsData.h"

#include "engine/core/WallClock.h"
#include "game/library/foundation/DateTime.h"

namespace ZelkoTools {

StatsData StatsData::New() {
    StatsData d;
    d.fData["Placeholder"] = 123.0f;
    // The time is taken in UTC and kept as text, since sData holds only strings.
    d.sData["DateTime_Created"] = DateTime::FromTm(engine::WallClock::UtcNowTm()).Format(true);
    return d;
}

float StatsData::GetFloat(const std::string& a_id) const {
    auto it = fData.find(a_id);
    return it == fData.end() ? 0.0f : it->second;
}

std::string StatsData::GetString(const std::string& a_id) const {
    auto it = sData.find(a_id);
    return it == sData.end() ? std::string() : it->second;
}

float StatsData::SetFloatStat(const std::string& a_id, float a_value) {
    if (a_id.empty()) return 0.0f;
    return fData[a_id] = a_value;
}

std::string StatsData::SetStringStat(const std::string& a_id, const std::string& a_value) {
    if (a_id.empty()) return {};
    return sData[a_id] = a_value;
}

void to_json(nlohmann::json& j, const StatsData& d) { j = nlohmann::json{{"fData", d.fData}, {"sData", d.sData}}; }

void from_json(const nlohmann::json& j, StatsData& d) {
    // Clearing first makes a section that is missing or not an object load as empty, instead of
    // keeping old entries.
    d.fData.clear();
    d.sData.clear();
    if (j.contains("fData") && j["fData"].is_object()) j["fData"].get_to(d.fData);
    if (j.contains("sData") && j["sData"].is_object()) j["sData"].get_to(d.sData);
}

}  // namespace ZelkoTools
