/*
 * Translates between languages and their codes through one table indexed by the enum's numeric
 * value.
 */
#include "game/library/foundation/Constants.h"

#include <array>

namespace ZelkoTools {

namespace {
// The order must match ELang's values, since both functions cast between index and enum.
constexpr std::array<const char*, Constants::LangCount> kNames = {
    "NONE", "EN", "RU", "TR", "ES", "PT", "ID", "FR", "JA", "IT", "DE", "HI", "ZH", "KO"};
}

std::string Constants::LangName(ELang lang) {
    int v = static_cast<int>(lang);
    // 14 is the first value past the table and gives "14".
    if (v < 0 || v >= LangCount) return std::to_string(v);
    return kNames[static_cast<size_t>(v)];
}

std::optional<Constants::ELang> Constants::ParseLang(std::string_view code) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (code == kNames[i]) return static_cast<ELang>(i);
    return std::nullopt;
}

}  // namespace ZelkoTools
