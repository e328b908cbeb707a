/*
 * Holds the configured reward tables and bundles, with an id index for the tables alone.
 */
#pragma once
#include <map>
#include <string>
#include <vector>

#include "game/library/meta/BoxData.h"
#include "game/library/meta/GachaMultiBox.h"

namespace ZelkoTools {

// The gacha's asset: reward tables and bundles of them.
class GachaConfigSO {
public:
    std::vector<GachaMultiBox> multiBoxes;
    std::vector<BoxData> boxes;

    void OnEnable();
    const BoxData* Get(const std::string& a_boxId) const;
    const GachaMultiBox* GetMultiBox(const std::string& a_boxId) const;

private:
    // Copies of the boxes made by OnEnable; pointers from Get lead in here and end with the next
    // rebuild.
    std::map<std::string, BoxData> m_table;
};

void to_json(nlohmann::json& j, const GachaConfigSO& c);
void from_json(const nlohmann::json& j, GachaConfigSO& c);

}  // namespace ZelkoTools
