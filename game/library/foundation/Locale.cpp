/*
 * Keeps one table of texts for the current language and answers lookups from it. Init stores the
 * chosen language, then a routine reads it back, loads the file, builds the table and publishes
 * the instance that the static lookups use. A later language change runs through a similar
 * routine, which also raises the change event. Both routines rely on LoadLanguageData to refuse
 * files with an unknown language code.
 */
#include "game/library/foundation/Locale.h"

#include "engine/core/Log.h"
#include "engine/routine/Wait.h"
#include "game/library/foundation/Persistence.h"
#include "game/library/foundation/SaveLoadData.h"
#include "game/library/foundation/TimerFormat.h"

namespace ZelkoTools {

using ELang = Constants::ELang;

namespace {
std::string Trim(const std::string& s) {
    const char* ws = " \t\n\r\v\f";
    auto b = s.find_first_not_of(ws);
    // Only white space gives an empty text. For "  ab " the first kept index is 2 and the last 3,
    // so two characters are copied.
    if (b == std::string::npos) return {};
    auto e = s.find_last_not_of(ws);
    return s.substr(b, e - b + 1);
}
}  // namespace

Locale* Locale::Get() { return m_instance.get(); }

std::string Locale::GetText(const std::string& a_sid) {
    Locale* l = Get();
    return l ? l->Get(a_sid) : a_sid;
}

std::string Locale::Get(const std::string& a_sid) const {
    if (a_sid.empty()) return a_sid;
    std::string key = Trim(a_sid);
    if (m_currentLocaleTable) {
        auto it = m_currentLocaleTable->find(key);
        if (it != m_currentLocaleTable->end()) return it->second;
    }
    return key;
}

// Languages not listed become English and NONE is never returned, so Init can pass the result to
// SetLanguage without being refused.
ELang Locale::SystemLanguageToStr(SystemLanguage language) {
    switch (language) {
        case SystemLanguage::Chinese:
        case SystemLanguage::ChineseSimplified:
        case SystemLanguage::ChineseTraditional: return ELang::ZH;
        case SystemLanguage::French: return ELang::FR;
        case SystemLanguage::German: return ELang::DE;
        case SystemLanguage::Indonesian: return ELang::ID;
        case SystemLanguage::Italian: return ELang::IT;
        case SystemLanguage::Japanese: return ELang::JA;
        case SystemLanguage::Korean: return ELang::KO;
        case SystemLanguage::Portuguese: return ELang::PT;
        case SystemLanguage::Russian: return ELang::RU;
        case SystemLanguage::Spanish: return ELang::ES;
        case SystemLanguage::Turkish: return ELang::TR;
        case SystemLanguage::Hindi: return ELang::HI;
        default: return ELang::EN;
    }
}

void Locale::SetLanguage(ELang a_lang) {
    if (a_lang == ELang::NONE) {
        engine::Log::Error("Unable to set language: {}", Constants::LangName(a_lang));
        return;
    }
    // Stored even when there is no instance yet: during Init this is how the language reaches
    // InitRoutine. The loaded table stays as it is; ChangeLanguage is the call that replaces
    // texts.
    Persistence::SetELang(a_lang);
    if (Locale* l = Get()) l->CurrentLanguage = a_lang;
}

std::optional<LocaleData> Locale::LoadLanguageData(ELang lang) {
    const std::string code = Constants::LangName(lang);
    auto data = SaveLoadData::LoadObjectFromJSONRes<LocaleData>("Locale_" + code);
    if (!data) {
        engine::Log::Error("[ERROR] Can't load Language Data with Lang = {}", code);
        return std::nullopt;
    }
    // An empty code passes here and the callers treat it as not loaded. A code that is present
    // must parse, which lets them dereference ParseLang without a check.
    if (!data->langCode.empty() && !Constants::ParseLang(data->langCode)) {
        engine::Log::Error("[ERROR] Can't load Language Data with Lang = {} (unknown langCode \"{}\")", code, data->langCode);
        return std::nullopt;
    }
    return data;
}

void Locale::Init(std::function<void(bool)> callback, ELang a_lang) {
    if (a_lang == ELang::NONE) a_lang = SystemLanguageToStr(SystemLanguageInfo::Current());
    SetLanguage(a_lang);
    StartCoroutine(InitRoutine(std::move(callback)));
}

// The callback is taken by value because the routine outlives the call to Init; a reference could
// dangle after the first wait.
engine::Routine Locale::InitRoutine(std::function<void(bool)> callback) {
    CurrentLanguage = Persistence::ELang();
    co_await engine::NextFrame();
    auto data = LoadLanguageData(CurrentLanguage);
    bool loaded = data && !data->langCode.empty();
    // English is tried once, and not again when it was the language that failed. The fallback
    // changes CurrentLanguage but not the stored preference.
    if (!loaded && CurrentLanguage != ELang::EN) {
        engine::Log::Error("Can't load locale {}. Try to load English", Constants::LangName(CurrentLanguage));
        data = LoadLanguageData(ELang::EN);
        loaded = data && !data->langCode.empty();
    }
    if (loaded) {
        BuildTable(*data);
        CurrentLanguage = *Constants::ParseLang(data->langCode);
    }
    // Published even when no file was loaded, so lookups then go through an instance without a
    // table and return the trimmed sid. It comes before the callback, which can already use the
    // static lookups.
    m_instance = this;
    SetTimePostfixes();
    if (callback) callback(loaded);
}

void Locale::ChangeLanguage(ELang NewLanguage) { StartCoroutine(ChangeLanguageRoutine(NewLanguage)); }

engine::Routine Locale::ChangeLanguageRoutine(ELang lang) {
    co_await engine::NextFrame();
    auto data = LoadLanguageData(lang);
    // Leaving before anything is assigned keeps the old table, language and stored preference
    // together.
    if (!data || data->langCode.empty()) co_return;
    BuildTable(*data);
    CurrentLanguage = *Constants::ParseLang(data->langCode);
    Persistence::SetELang(CurrentLanguage);
    SetTimePostfixes();
    // Raised last, so listeners that look up texts already get the new language.
    e_onLanguageChangedEvent.Raise();
}

void Locale::BuildTable(const LocaleData& data) {
    // A file without entries keeps the previous table. Otherwise the new table replaces the old
    // one whole, leaving no texts of the former language behind.
    if (data.data.empty()) return;
    std::map<std::string, std::string> table;
    for (const auto& e : data.data)
        if (!e.sid.empty()) table.emplace(e.sid, e.localeString);  // the first entry of a sid wins
    m_currentLocaleTable = std::move(table);
}

void Locale::SetTimePostfixes() {
    std::string text = Get("SID_TIME_FORMAT");
    std::vector<std::string> pieces;
    size_t start = 0;
    for (;;) {
        size_t comma = text.find(',', start);
        // "d,h,m" gives three pieces. Empty pieces are kept so that later ones hold their
        // position: "d,,m" gives "d", "" and "m".
        pieces.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    TimerFormat::SetTimePostfixes(pieces);
}

void Locale::OnDestroy() {
    // Another instance may have been initialised since; destroying this one must not unpublish it.
    if (m_instance.get() == this) m_instance.reset();
}

}  // namespace ZelkoTools
