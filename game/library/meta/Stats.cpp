/*
 * Wraps an optional StatsData record with typed getters and setters, and loads and saves it under
 * a key. Whole numbers are kept as floats and date-times as text, so both are converted on the way
 * in and out. Until a BeginPlay fills data, setters store nothing and getters return their type's
 * default. Changes reach storage only through Save.
 */
#include "game/library/meta/Stats.h"

#include <cmath>

#include "game/library/foundation/Persistence.h"

namespace ZelkoTools {

namespace {
// Halves go to the even neighbour (nearbyint under the default rounding mode).
int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }

DateTime ParseDT(const std::string& text) {
    if (text.empty()) return {};
    auto parsed = DateTime::ParseExact(text, true);
    return parsed ? *parsed : DateTime();
}
}  // namespace

void Stats::BeginPlay(const std::string& a_saveKey) {
    m_saveKey = a_saveKey;
    data = Load(a_saveKey);
}

// Reads nothing from storage, yet a later Save writes under the default key.
void Stats::BeginPlay(const std::optional<StatsData>& a_data) {
    m_saveKey = DEFAULT_SAVE_KEY;
    data = a_data ? *a_data : StatsData::New();
}

StatsData Stats::Load(const std::string& a_saveKey) {
    return Persistence::GetEncrypted<StatsData>(a_saveKey, StatsData::New());
}

void Stats::Save() const {
    if (data) Persistence::SaveEncrypted(m_saveKey, *data);
}

int Stats::Set_INT(const std::string& key, int value) {
    if (!data) return 0;
    // A float holds whole numbers exactly up to 16777216; 16777217 comes back as 16777216.
    return RoundToInt(data->SetFloatStat(key, static_cast<float>(value)));
}

float Stats::Set_FLOAT(const std::string& key, float value) { return data ? data->SetFloatStat(key, value) : 0.0f; }

std::string Stats::Set_STRING(const std::string& key, const std::string& value) {
    return data ? data->SetStringStat(key, value) : std::string();
}

DateTime Stats::Set_DT(const std::string& key, const DateTime& value) {
    if (!data) return {};
    // The result is parsed back from the stored text, so it has only the precision of that format.
    return ParseDT(data->SetStringStat(key, value.Format(true)));
}

int Stats::Get_INT(const std::string& key) const { return data ? RoundToInt(data->GetFloat(key)) : 0; }
float Stats::Get_FLOAT(const std::string& key) const { return data ? data->GetFloat(key) : 0.0f; }
std::string Stats::Get_STR(const std::string& key) const { return data ? data->GetString(key) : std::string(); }
DateTime Stats::Get_DT(const std::string& key) const { return data ? ParseDT(data->GetString(key)) : DateTime(); }

}  // namespace ZelkoTools
