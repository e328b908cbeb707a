/*
 * Tests the loading of language files and the lookups built on them. Init or ChangeLanguage reads
 * the text resource named after a language, checks it, and on success passes its entries to the
 * lookups, its time units to TimerFormat and the choice to the stored settings. Init falls back to
 * English when the wanted file cannot be used, and finishes through a callback a frame or so
 * later, which is why steps follow it. The fixture keeps its files in memory and fixes the system
 * language, and a fuzz test feeds the reader damaged files. LocaleText is tested as the part that
 * puts the looked-up text into widgets.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <cstdlib>
#include <random>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Text.h"
#include "game/library/foundation/Locale.h"
#include "game/library/foundation/LocaleText.h"
#include "game/library/foundation/Persistence.h"
#include "game/library/foundation/TimerFormat.h"

using namespace ZelkoTools;
using ELang = Constants::ELang;

namespace {

// The repeated sid shows that the first entry wins, and the entry with an empty sid must do no
// harm. SID_TIME_FORMAT carries the units for days, hours, minutes and seconds, split at the
// commas.
const char* kEnglish = R"({"langCode":"EN","data":[
  {"sid":"SID_HELLO","localeString":"Hello"},
  {"sid":"SID_HELLO","localeString":"Second hello"},
  {"sid":"","localeString":"no sid"},
  {"sid":"SID_TIME_FORMAT","localeString":"d,h,m,s"}]})";
const char* kRussian = R"({"langCode":"RU","data":[
  {"sid":"SID_HELLO","localeString":"Привет"},
  {"sid":"SID_TIME_FORMAT","localeString":"д,ч,м,с"}]})";

// The fixtures' files live in memory; the content folder is an empty one, so a language the
// fixture leaves out is missing whatever the build has generated.
engine::testing::Harness::Options NoContent() {
    engine::testing::Harness::Options o;
    o.contentDir = std::filesystem::temp_directory_path() / "foundation-locale-test-no-content";
    // Creating a folder that already exists is no error, so repeated runs can share it.
    std::filesystem::create_directories(o.contentDir);
    return o;
}

class LocaleTest : public ::testing::Test {
protected:
    engine::testing::Harness h{NoContent()};
    void SetUp() override {
        engine::Resources::RegisterText("Locale_EN", kEnglish);
        engine::Resources::RegisterText("Locale_RU", kRussian);
        // Pins the system language, so the results do not depend on the machine that runs the
        // tests.
        SystemLanguageInfo::Override(SystemLanguage::English);
    }
    // Resources, the language override and the time postfixes are static and would carry over into
    // the next test, where Russian units could turn up in an English text.
    void TearDown() override {
        engine::Resources::Clear();
        SystemLanguageInfo::Override(std::nullopt);
        TimerFormat::SetTimePostfixes({"d", "h", "m", "s"});
    }
    // Runs Init to completion; returns the callback's value (-1: never called).
    int InitLocale(Locale*& out, ELang lang) {
        auto* go = engine::GameObject::Create("Locale");
        out = go->AddComponent<Locale>();
        int result = -1;
        // The callback holds a reference to a local variable, so it has to run during the step
        // below, before this function returns.
        out->Init([&](bool ok) { result = ok ? 1 : 0; }, lang);
        h.Step(2);
        return result;
    }
};

}  // namespace

TEST_F(LocaleTest, LookupsBeforeInitReturnTheSidUnchanged) {
    EXPECT_EQ(Locale::Get(), nullptr);
    // Without a loaded locale the text comes back with its spaces; once one is loaded the sid is
    // trimmed first, even if it is then not found.
    EXPECT_EQ(Locale::GetText("  SID_HELLO "), "  SID_HELLO ");
    Locale* l = nullptr;
    auto* go = engine::GameObject::Create("Locale");
    l = go->AddComponent<Locale>();
    l->Init(nullptr, ELang::EN);
    EXPECT_EQ(Locale::Get(), nullptr);  // published only once loaded, a frame later
    h.Step(2);
    EXPECT_EQ(Locale::Get(), l);
    EXPECT_EQ(Locale::GetText("  SID_HELLO "), "Hello");
    EXPECT_EQ(Locale::GetText("  SID_MISSING "), "SID_MISSING");
    EXPECT_EQ(Locale::GetText(""), "");
}

TEST_F(LocaleTest, LoadsTheStoredLanguageAndKeepsTheFirstEntryOfASid) {
    Locale* l = nullptr;
    EXPECT_EQ(InitLocale(l, ELang::RU), 1);
    EXPECT_EQ(l->CurrentLanguage, ELang::RU);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("LANG"), 2);
    EXPECT_EQ(l->Get("SID_HELLO"), "Привет");
    // 65 seconds are 0 hours, 1 minute and 5 seconds. The Cyrillic units show that loading the
    // language also set the formatter's postfixes.
    EXPECT_EQ(TimerFormat::LongTime(65), "00ч 01м 05с");

    int changed = 0;
    l->e_onLanguageChangedEvent.Subscribe([&] { ++changed; });
    l->ChangeLanguage(ELang::EN);
    h.Step(2);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(l->CurrentLanguage, ELang::EN);
    EXPECT_EQ(Persistence::ELang(), ELang::EN);
    EXPECT_EQ(l->Get("SID_HELLO"), "Hello");
    EXPECT_EQ(l->Get("no sid"), "no sid");

    // A language without a file changes nothing.
    l->ChangeLanguage(ELang::JA);
    // The failed change must leave all of it alone: no event, so the counter stays at 1, and
    // English still current.
    h.Step(2);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(l->CurrentLanguage, ELang::EN);
    EXPECT_TRUE(h.LogContains("[ERROR] Can't load Language Data with Lang = JA"));
}

TEST_F(LocaleTest, SystemLanguageMapping) {
    struct Case {
        const char* locale;
        ELang expected;
    };
    // The country and the encoding do not matter, so both Chinese names give ZH. A language with
    // no mapping of its own, the "C" locale and an empty name end at English.
    const Case cases[] = {{"uk_UA.UTF-8", ELang::EN}, {"pt_BR.UTF-8", ELang::PT}, {"zh_TW", ELang::ZH},
                          {"zh_CN.UTF-8", ELang::ZH}, {"ru_RU.UTF-8", ELang::RU}, {"de", ELang::DE},
                          {"es_MX", ELang::ES},       {"tr_TR", ELang::TR},       {"hi_IN", ELang::HI},
                          {"id_ID", ELang::ID},       {"ja_JP", ELang::JA},       {"ko_KR", ELang::KO},
                          {"it_IT", ELang::IT},       {"fr_CA", ELang::FR},       {"C", ELang::EN},
                          {"", ELang::EN}};
    for (const auto& c : cases)
        EXPECT_EQ(Locale::SystemLanguageToStr(SystemLanguageInfo::FromLocaleName(c.locale)), c.expected) << c.locale;

    SystemLanguageInfo::Override(SystemLanguage::Russian);
    Locale* l = nullptr;
    // NONE asks Init to choose for itself, so the overridden system language decides.
    EXPECT_EQ(InitLocale(l, ELang::NONE), 1);
    EXPECT_EQ(l->CurrentLanguage, ELang::RU);
}

TEST_F(LocaleTest, BrokenLanguageFilesFallBackToEnglish) {
    struct Case {
        const char* name;
        const char* text;  // registered as Locale_FR; nullptr: no file
    };
    // The rows fail at different depths: no file, no JSON, the wrong outer shape, an unknown or
    // mistyped langCode, mistyped data, and a file that reads well but does not name its language.
    const Case cases[] = {
        {"missing", nullptr},
        {"empty", ""},
        {"not JSON", "{\"langCode\":"},
        {"not an object", "[1,2,3]"},
        {"langCode not a language", R"({"langCode":"XX","data":[{"sid":"SID_HELLO","localeString":"?"}]})"},
        {"langCode of the wrong kind", R"({"langCode":7,"data":[]})"},
        {"data of the wrong kind", R"({"langCode":"FR","data":"x"})"},
        {"no langCode", R"({"data":[{"sid":"SID_HELLO","localeString":"Bonjour"}]})"},
    };
    for (const auto& c : cases) {
        // Clearing also takes away the English file from SetUp, which has to be put back for the
        // fallback to find.
        engine::Resources::Clear();
        engine::Resources::RegisterText("Locale_EN", kEnglish);
        if (c.text) engine::Resources::RegisterText("Locale_FR", c.text);
        // The log would otherwise still hold the messages of the previous row and make the checks
        // below pass for nothing.
        h.ClearLogs();
        Locale* l = nullptr;
        // The callback reports success although French failed, because English was loaded in its
        // place.
        EXPECT_EQ(InitLocale(l, ELang::FR), 1) << c.name;
        EXPECT_EQ(l->CurrentLanguage, ELang::EN) << c.name;
        EXPECT_EQ(l->Get("SID_HELLO"), "Hello") << c.name;
        // A file without a langCode does load, so the loader logs no error; it is Init that then
        // turns it down and tries English.
        if (std::string(c.name) != "no langCode") {
            EXPECT_TRUE(h.LogContains("[ERROR] Can't load Language Data with Lang = FR")) << c.name;
        }
        EXPECT_TRUE(h.LogContains("Can't load locale FR. Try to load English")) << c.name;
        // Removed at once, so the next row begins without a published Locale.
        engine::Object::DestroyImmediate(l->gameObject());
    }
}

TEST_F(LocaleTest, WithNoFileAtAllEveryLookupReturnsItsSid) {
    engine::Resources::Clear();
    Locale* l = nullptr;
    // The callback gets false, but the locale is published all the same, so lookups trim the sid
    // and return it.
    EXPECT_EQ(InitLocale(l, ELang::EN), 0);
    EXPECT_EQ(Locale::Get(), l);
    EXPECT_EQ(Locale::GetText(" SID_HELLO"), "SID_HELLO");
    EXPECT_TRUE(h.LogContains("[ERROR] Can't load Language Data with Lang = EN"));
    // English was the language asked for, so there is nothing left to fall back to and no second
    // attempt is announced.
    EXPECT_FALSE(h.LogContains("Try to load English"));
    // The time formatter got the single piece "SID_TIME_FORMAT" and kept its postfixes.
    EXPECT_EQ(TimerFormat::OneDigitTime(5), "5s");
}

TEST_F(LocaleTest, SettingNoLanguageIsRefused) {
    Persistence::SetELang(ELang::RU);
    // The stored choice was set to Russian just before, so finding it unchanged shows that the
    // refusal comes before anything is written.
    Locale::SetLanguage(ELang::NONE);
    EXPECT_TRUE(h.LogContains("Unable to set language: NONE"));
    EXPECT_EQ(Persistence::ELang(), ELang::RU);
}

// Language files built from a valid one by random edits, plus random bytes. Each must load or
// be refused with the log line, never crash; runs longer by hand with TS_FUZZ_SECONDS set.
TEST_F(LocaleTest, FuzzedLanguageFilesNeverBreakTheReader) {
    // A fixed seed gives the same sequence of inputs, so a failure within the first 2000 runs can
    // be repeated.
    std::mt19937 rng(777);
    const std::string base = kEnglish;
    // Pieces that are awkward for a JSON reader: loose brackets, a number too large for a double,
    // an escaped zero character, half of a surrogate pair, a byte that is not valid UTF-8, and
    // both a known and an unknown language code.
    const std::string tokens[] = {"{", "}", "[", "]", "\"", ",", ":", "null", "true", "1e999", "\"langCode\"", "\"data\"",
                                  "\"sid\"", "\\u0000", "\\ud800", "\xff", "\"RU\"", "\"XX\""};
    const char* env = std::getenv("TS_FUZZ_SECONDS");
    const double seconds = env ? std::atof(env) : 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    size_t runs = 0;
    // Without the variable the deadline has passed at once and the loop ends after 2000 runs; with
    // it, the loop goes on until the time is up.
    while (runs < 2000 || std::chrono::steady_clock::now() < until) {
        std::string s;
        // One run in four uses 0 to 63 random bytes; the others take the valid file and make 1 to
        // 5 edits to it.
        if (runs % 4 == 3) {
            for (size_t n = rng() % 64; n > 0; --n) s.push_back(char(rng() % 256));
        } else {
            s = base;
            // Erasing can use up the whole text, and the remainder below needs a size above zero,
            // so the loop stops at an empty string.
            for (int e = 1 + int(rng() % 5); e > 0 && !s.empty(); --e) {
                size_t at = rng() % s.size();
                switch (rng() % 3) {
                    // The length may reach past the end of the string, in which case erase stops
                    // there.
                    case 0: s.erase(at, 1 + rng() % 8); break;
                    case 1: s.insert(at, tokens[rng() % std::size(tokens)]); break;
                    default: s[at] = char(rng() % 256); break;
                }
            }
        }
        engine::Resources::RegisterText("Locale_DE", s);
        auto data = Locale::LoadLanguageData(ELang::DE);
        // Data may come back without a langCode, but one that is present must name a known
        // language, as callers rely on it.
        if (data && !data->langCode.empty()) {
            EXPECT_TRUE(Constants::ParseLang(data->langCode).has_value());
        }
        ++runs;
        // Refused files leave log lines, so the log is emptied now and then to keep it from
        // growing with the number of runs.
        if (runs % 256 == 0) h.ClearLogs();
    }
    // The whole path once more through a component on the last text.
    Locale* l = nullptr;
    // The last text may be good or bad, so either answer will do; -1 would mean that the callback
    // was not called at all.
    EXPECT_NE(InitLocale(l, ELang::DE), -1);
}

TEST_F(LocaleTest, LocaleTextReplacesTheSidOfItsWidget) {
    // In a raw string the two backslashes reach the JSON reader as written and become one, so the
    // stored text is One\NTwo. It is LocaleText that turns the \N into a line break, when its flag
    // asks for it.
    engine::Resources::RegisterText("Locale_EN", R"({"langCode":"EN","data":[
      {"sid":"SID_HELLO","localeString":"Hello"},{"sid":"SID_TWO","localeString":"One\\NTwo"}]})");
    Locale* l = nullptr;
    ASSERT_EQ(InitLocale(l, ELang::EN), 1);

    // The object stays inactive until the widget holds its sid and the flag is set, so LocaleText
    // does not start on half-filled data.
    auto make = [](const char* sid, bool newLines) {
        auto* go = engine::GameObject::Create(sid);
        go->SetActive(false);
        go->AddComponent<engine::ui::Text>()->SetText(sid);
        auto* lt = go->AddComponent<LocaleText>();
        lt->checkForNewLine = newLines;
        go->SetActive(true);
        return lt;
    };
    LocaleText* hello = make("SID_HELLO", false);
    LocaleText* two = make("SID_TWO", true);
    LocaleText* keep = make("SID_HELLO", false);
    // Called before the first step, so the hand-set text must survive the automatic replacement.
    // The sid passed along is kept, which lets the explicit UpdateText below replace it with
    // "Hello".
    keep->SetText("Set by hand", "SID_HELLO");
    h.Step();
    EXPECT_EQ(hello->m_label->text(), "Hello");
    EXPECT_EQ(two->m_label->text(), "One\nTwo");
    EXPECT_EQ(keep->gameObject()->GetComponent<engine::ui::Text>()->text(), "Set by hand");
    keep->UpdateText(l);
    EXPECT_EQ(keep->gameObject()->GetComponent<engine::ui::Text>()->text(), "Hello");
}

TEST_F(LocaleTest, LocaleTextWithoutALocaleLeavesTheWidget) {
    auto* go = engine::GameObject::Create("W");
    go->AddComponent<engine::ui::Text>()->SetText("SID_HELLO");
    go->AddComponent<LocaleText>();
    // No Locale was created, so the widget must go on showing its raw sid.
    h.Step();
    EXPECT_EQ(go->GetComponent<engine::ui::Text>()->text(), "SID_HELLO");
}

// The language files the content build ships, when they have been generated in this build.
TEST(LocaleContent, ShippedLanguageFilesLoad) {
    // Uses the default options instead of the empty folder, so the generated files can be found.
    engine::testing::Harness h;
    for (ELang lang : {ELang::EN, ELang::RU}) {
        if (!engine::Resources::LoadText("Locale_" + Constants::LangName(lang)))
            GTEST_SKIP() << "the content has not been generated in this build";
        auto data = Locale::LoadLanguageData(lang);
        ASSERT_TRUE(data) << Constants::LangName(lang);
        // The code inside the file must agree with the one in its name, or a language would load
        // as another.
        EXPECT_EQ(data->langCode, Constants::LangName(lang));
        bool hasTimeFormat = false;
        // Without this entry the time formatter would get no units for the language and keep the
        // ones it had.
        for (const auto& e : data->data) hasTimeFormat |= e.sid == "SID_TIME_FORMAT";
        EXPECT_TRUE(hasTimeFormat) << Constants::LangName(lang);
    }
}
