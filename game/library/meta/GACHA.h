#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/library/meta/GachaBox.h"
#include "game/library/meta/GachaConfigSO.h"

namespace ZelkoTools {

// Draws weighted rewards from reward tables and bundles of tables.
class GACHA : public engine::Component {
public:
    std::vector<GachaMultiBox> multiBoxes;
    std::vector<GachaBox> boxes;

    void Init(const GachaConfigSO& GConfig);
    // Amount draws from the first box with that id; none when no box has it.
    std::optional<std::vector<Item>> OpenBox(const std::string& BoxUID, int Amount) const;
    std::vector<Item> OpenMultiBox(const std::string& UID) const;
    std::optional<std::vector<Item>> GetPossibleReward(const std::string& BoxUID) const;

private:
    const GachaBox* Find(const std::string& a_id) const;
};

}  // namespace ZelkoTools
