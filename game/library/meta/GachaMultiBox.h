#pragma once
#include <string>
#include <vector>

#include "game/library/meta/Item.h"

namespace ZelkoTools {

// A bundle of boxes: each entry's id names a box, its amount … max (max exclusive) the draws.
struct GachaMultiBox {
    std::string id;
    std::vector<Item> boxes;
};

inline void to_json(nlohmann::json& j, const GachaMultiBox& b) { j = nlohmann::json{{"id", b.id}, {"boxes", b.boxes}}; }
inline void from_json(const nlohmann::json& j, GachaMultiBox& b) {
    b.id = j.value("id", std::string());
    b.boxes = j.value("boxes", std::vector<Item>{});
}

}  // namespace ZelkoTools
