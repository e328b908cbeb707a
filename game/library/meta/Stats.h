#pragma once
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "game/library/foundation/DateTime.h"
#include "game/library/meta/StatsData.h"

namespace ZelkoTools {

// Named statistics of a player, kept encrypted in the preference store under a save key.
class Stats : public engine::Component {
public:
    static constexpr const char* DEFAULT_SAVE_KEY = "DefaultStatsSaveKey";

    std::optional<StatsData> data;
    std::string m_saveKey;

    void BeginPlay(const std::string& a_saveKey);
    void BeginPlay(const std::optional<StatsData>& a_data);
    // The stored record, or a new one.
    static StatsData Load(const std::string& a_saveKey);
    void Save() const;

    int Set_INT(const std::string& key, int value);
    float Set_FLOAT(const std::string& key, float value);
    std::string Set_STRING(const std::string& key, const std::string& value);
    DateTime Set_DT(const std::string& key, const DateTime& value);
    int Get_INT(const std::string& key) const;
    float Get_FLOAT(const std::string& key) const;
    std::string Get_STR(const std::string& key) const;
    // The default date-time for missing or unparsable text.
    DateTime Get_DT(const std::string& key) const;
};

}  // namespace ZelkoTools
