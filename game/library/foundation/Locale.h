#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "game/library/foundation/Constants.h"
#include "game/library/foundation/LocaleData.h"
#include "game/library/foundation/Signal.h"
#include "game/library/foundation/SystemLanguageInfo.h"

namespace ZelkoTools {

// Turns sids ("SID_TIME_FORMAT") into texts of the current language. Language files are the
// built-in text resources "Locale_" + code. Until Init has finished every lookup returns its sid.
class Locale : public engine::Component {
public:
    std::optional<std::map<std::string, std::string>> m_currentLocaleTable;
    Constants::ELang CurrentLanguage = Constants::ELang::NONE;
    Signal<> e_onLanguageChangedEvent;

    // The initialised instance, or none.
    static Locale* Get();
    // The instance's text for the sid, or the sid unchanged when there is no instance.
    static std::string GetText(const std::string& a_sid);
    // Empty sids come back unchanged; others are trimmed and looked up, a missing entry giving
    // the trimmed sid.
    std::string Get(const std::string& a_sid) const;

    // Loads the language (the system's when NONE), English when that fails; calls back with
    // whether a file was loaded. Runs over the next frame.
    void Init(std::function<void(bool)> callback, Constants::ELang a_lang);
    static void SetLanguage(Constants::ELang a_lang);
    // Switches to another language's file over the next frame; nothing changes when it fails.
    void ChangeLanguage(Constants::ELang NewLanguage);
    void SetTimePostfixes();
    static Constants::ELang SystemLanguageToStr(SystemLanguage language);

    // The file of a language, or none (logged) when it is missing, unreadable or names a
    // language that does not exist.
    static std::optional<LocaleData> LoadLanguageData(Constants::ELang lang);

    void OnDestroy() override;

private:
    engine::Routine InitRoutine(std::function<void(bool)> callback);
    engine::Routine ChangeLanguageRoutine(Constants::ELang lang);
    void BuildTable(const LocaleData& data);

    static inline engine::Ref<Locale> m_instance;
};

}  // namespace ZelkoTools
