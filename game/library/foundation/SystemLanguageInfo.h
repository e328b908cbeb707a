#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace ZelkoTools {

// The device's interface language, as the platform reports it.
enum class SystemLanguage {
    Unknown, Afrikaans, Arabic, Basque, Belarusian, Bulgarian, Catalan, Chinese, ChineseSimplified,
    ChineseTraditional, Czech, Danish, Dutch, English, Estonian, Faroese, Finnish, French, German,
    Greek, Hebrew, Hindi, Hungarian, Icelandic, Indonesian, Italian, Japanese, Korean, Latvian,
    Lithuanian, Norwegian, Polish, Portuguese, Romanian, Russian, SerboCroatian, Slovak, Slovenian,
    Spanish, Swedish, Thai, Turkish, Ukrainian, Vietnamese
};

// Reads the language from the desktop's locale settings (LC_ALL, LC_MESSAGES, LANG: "ru_RU.UTF-8").
class SystemLanguageInfo {
public:
    static SystemLanguage Current();
    // Tests and the command line can pin the reported language; nothing returns to the platform's.
    static void Override(std::optional<SystemLanguage> language) { s_override = language; }
    // "pt_BR.UTF-8" -> Portuguese, "zh_TW" -> ChineseTraditional, "C" -> Unknown.
    static SystemLanguage FromLocaleName(std::string_view name);

private:
    static inline std::optional<SystemLanguage> s_override;
};

}  // namespace ZelkoTools
