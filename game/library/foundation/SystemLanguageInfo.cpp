/*
 * Maps a locale name to a SystemLanguage value. Current returns the pinned override if there is
 * one, otherwise it passes the first non-empty locale variable to FromLocaleName. The override is
 * static state shared by all callers, and Unknown is the answer when nothing fits.
 */
#include <cctype>
#include <cstdlib>
#include <utility>

#include "game/library/foundation/SystemLanguageInfo.h"

namespace ZelkoTools {

SystemLanguage SystemLanguageInfo::FromLocaleName(std::string_view name) {
    std::string lower;
    // The cast matters because tolower is undefined for negative char values.
    for (char c : name) lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    std::string lang = lower.substr(0, lower.find_first_of("_.@-"));
    std::string region;
    // A region counts only when its separator directly ends the language. "zh_tw.utf-8" has sep 2
    // and the dot at 5, so the region is 2 characters, "tw". In "c.utf-8" the hyphen is at 5 but
    // the language ends at 1, so there is no region.
    if (auto sep = lower.find_first_of("_-"); sep != std::string::npos && sep == lang.size())
        region = lower.substr(sep + 1, lower.find_first_of(".@", sep) - sep - 1);
    // One language code covers both scripts, so the region decides; a bare "zh" or an unlisted
    // region gives plain Chinese.
    if (lang == "zh") {
        if (region == "tw" || region == "hk" || region == "mo" || region == "hant") return SystemLanguage::ChineseTraditional;
        if (region == "cn" || region == "sg" || region == "hans") return SystemLanguage::ChineseSimplified;
        return SystemLanguage::Chinese;
    }
    static const std::pair<const char*, SystemLanguage> table[] = {
        {"af", SystemLanguage::Afrikaans}, {"ar", SystemLanguage::Arabic},     {"eu", SystemLanguage::Basque},
        {"be", SystemLanguage::Belarusian}, {"bg", SystemLanguage::Bulgarian}, {"ca", SystemLanguage::Catalan},
        {"cs", SystemLanguage::Czech},     {"da", SystemLanguage::Danish},     {"nl", SystemLanguage::Dutch},
        {"en", SystemLanguage::English},   {"et", SystemLanguage::Estonian},   {"fo", SystemLanguage::Faroese},
        {"fi", SystemLanguage::Finnish},   {"fr", SystemLanguage::French},     {"de", SystemLanguage::German},
        {"el", SystemLanguage::Greek},     {"he", SystemLanguage::Hebrew},     {"hi", SystemLanguage::Hindi},
        {"hu", SystemLanguage::Hungarian}, {"is", SystemLanguage::Icelandic},  {"id", SystemLanguage::Indonesian},
        {"it", SystemLanguage::Italian},   {"ja", SystemLanguage::Japanese},   {"ko", SystemLanguage::Korean},
        {"lv", SystemLanguage::Latvian},   {"lt", SystemLanguage::Lithuanian}, {"nb", SystemLanguage::Norwegian},
        {"nn", SystemLanguage::Norwegian}, {"no", SystemLanguage::Norwegian},  {"pl", SystemLanguage::Polish},
        {"pt", SystemLanguage::Portuguese}, {"ro", SystemLanguage::Romanian},  {"ru", SystemLanguage::Russian},
        {"sh", SystemLanguage::SerboCroatian}, {"sr", SystemLanguage::SerboCroatian}, {"hr", SystemLanguage::SerboCroatian},
        {"sk", SystemLanguage::Slovak},    {"sl", SystemLanguage::Slovenian},  {"es", SystemLanguage::Spanish},
        {"sv", SystemLanguage::Swedish},   {"th", SystemLanguage::Thai},       {"tr", SystemLanguage::Turkish},
        {"uk", SystemLanguage::Ukrainian}, {"vi", SystemLanguage::Vietnamese},
    };
    // The whole code must be equal, so "fil" does not pass as "fi".
    for (const auto& [code, value] : table)
        if (lang == code) return value;
    return SystemLanguage::Unknown;
}

SystemLanguage SystemLanguageInfo::Current() {
    if (s_override) return *s_override;
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        // The first non-empty variable decides even if it maps to Unknown: LC_ALL "C" hides a LANG
        // of "ru_RU.UTF-8".
        if (v && *v) return FromLocaleName(v);
    }
    return SystemLanguage::Unknown;
}

}  // namespace ZelkoTools
