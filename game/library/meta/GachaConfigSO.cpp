/*
 * Loads the reward tables and bundles from JSON and finds them by id. Get reads an index that
 * OnEnable has to build from the loaded boxes, whereas GetMultiBox scans its list directly and
 * needs no such step.
 */
#include "game/library/meta/GachaConfigSO.h"

#include "engine/core/Log.h"

namespace ZelkoTools {

void GachaConfigSO::OnEnable() {
    m_table.clear();
    if (boxes.empty()) {
        engine::Log::Error("[ERROR] GACHA boxes config is empty!");
        return;
    }
    // A repeated id keeps its first table; the later one is logged and cannot be reached through
    // Get.
    for (const auto& b : boxes)
        if (!m_table.emplace(b.id, b).second) engine::Log::Error("[ERROR] Unable to adddd box data! {}", b.id);
}

const BoxData* GachaConfigSO::Get(const std::string& a_boxId) const {
    auto it = m_table.find(a_boxId);
    return it == m_table.end() ? nullptr : &it->second;
}

const GachaMultiBox* GachaConfigSO::GetMultiBox(const std::string& a_boxId) const {
    if (a_boxId.empty()) return nullptr;
    for (const auto& m : multiBoxes)
        if (m.id == a_boxId) return &m;
    return nullptr;
}

void to_json(nlohmann::json& j, const GachaConfigSO& c) { j = nlohmann::json{{"multiBoxes", c.multiBoxes}, {"boxes", c.boxes}}; }

void from_json(const nlohmann::json& j, GachaConfigSO& c) {
    c.multiBoxes = j.value("multiBoxes", std::vector<GachaMultiBox>{});
    c.boxes = j.value("boxes", std::vector<BoxData>{});
}

}  // namespace ZelkoTools
