#pragma once
#include <nlohmann/json.hpp>

#include <map>
#include <string>

namespace ZelkoTools {

// Named numeric and text statistics.
class StatsData {
public:
    std::map<std::string, float> fData;
    std::map<std::string, std::string> sData;

    // A fresh record: "Placeholder" = 123 and the creation time under "DateTime_Created".
    static StatsData New();

    float GetFloat(const std::string& a_id) const;
    std::string GetString(const std::string& a_id) const;
    float SetFloatStat(const std::string& a_id, float a_value);
    std::string SetStringStat(const std::string& a_id, const std::string& a_value);
    float DeltaStat(const std::string& a_id, float a_delta) { return SetFloatStat(a_id, GetFloat(a_id) + a_delta); }
};

void to_json(nlohmann::json& j, const StatsData& d);
void from_json(const nlohmann::json& j, StatsData& d);

}  // namespace ZelkoTools
