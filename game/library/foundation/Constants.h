#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace ZelkoTools {

// Library-wide enumerations. A language's member name is its code in language file names and
// contents ("EN" -> resource "Locale_EN").
class Constants {
public:
    enum class ELang { NONE = 0, EN = 1, RU = 2, TR = 3, ES = 4, PT = 5, ID = 6, FR = 7, JA = 8, IT = 9, DE = 10, HI = 11, ZH = 12, KO = 13 };
    static constexpr int LangCount = 14;

    // The member name ("EN"); an out-of-range value gives its number as text.
    static std::string LangName(ELang lang);
    // The language whose member name is exactly `code`, or nothing.
    static std::optional<ELang> ParseLang(std::string_view code);
};

}  // namespace ZelkoTools
