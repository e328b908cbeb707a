/*
 * Converts a quest definition to and from JSON. Absent keys take defaults, an absent aim meaning
 * DELTA_PLUS, but an unknown aim throws, which makes LoadJsonConfig give up the whole config and
 * not just that quest.
 */
#include "game/library/meta/QuestData.h"

#include <stdexcept>

namespace ZelkoTools {

namespace {
// Accepts the number that to_json writes or a name as in hand-written text: 2 and "ITEM_AMOUNT"
// give the same aim, while 3 throws. The names are indexed by enum value, so both orders must stay
// equal and the bounds 2 and 3 must follow any new aim.
QuestData::EQuestAim ParseAim(const nlohmann::json& j) {
    static const char* names[] = {"DELTA_PLUS", "DELTA_MINUS", "ITEM_AMOUNT"};
    if (j.is_number_integer()) {
        int v = j.get<int>();
        if (v < 0 || v > 2) throw std::invalid_argument("unknown quest aim " + std::to_string(v));
        return QuestData::EQuestAim(v);
    }
    std::string s = j.get<std::string>();
    for (int i = 0; i < 3; ++i)
        if (s == names[i]) return QuestData::EQuestAim(i);
    throw std::invalid_argument("unknown quest aim " + s);
}
}  // namespace

void to_json(nlohmann::json& j, const QuestData& d) {
    j = nlohmann::json{{"id", d.id},
                       {"priority", d.priority},
                       {"icon", d.icon},
                       {"aim", int(d.aim)},
                       {"requirements", d.requirements},
                       {"claimReward", d.claimReward},
                       {"completeReward", d.completeReward},
                       {"payload", d.payload}};
}

void from_json(const nlohmann::json& j, QuestData& d) {
    d.id = j.value("id", std::string());
    d.priority = j.value("priority", 0);
    d.icon = j.value("icon", std::string());
    d.aim = j.contains("aim") ? ParseAim(j["aim"]) : QuestData::EQuestAim::DELTA_PLUS;
    d.requirements = j.value("requirements", std::vector<Item>{});
    d.claimReward = j.value("claimReward", std::vector<Item>{});
    d.completeReward = j.value("completeReward", std::vector<Item>{});
    d.payload = j.value("payload", std::string());
}

}  // namespace ZelkoTools
