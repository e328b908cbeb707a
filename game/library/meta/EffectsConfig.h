/*
 * Pairs a loadable list of effect definitions with an id index that OnEnable builds from it.
 */
#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/library/meta/EffectData.h"

namespace ZelkoTools {

// The effect definitions asset, looked up by id.
class EffectsConfig {
public:
    std::vector<EffectData> allEffects;

    void OnEnable();
    // The pointer leads into the index and dies when OnEnable rebuilds it.
    const EffectData* Get(const std::string& a_id) const;
    std::optional<EffectData> GetCopy(const std::string& a_id) const;

private:
    std::map<std::string, EffectData> m_table;
};

void to_json(nlohmann::json& j, const EffectsConfig& c);
void from_json(const nlohmann::json& j, EffectsConfig& c);

}  // namespace ZelkoTools
