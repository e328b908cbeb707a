/*
 * Drives the stored times, visit histogram, settings and encrypted values through Persistence,
 * then checks the Base64 and XOR helpers on their own. Most cases work from both ends: they save
 * through Persistence and inspect the raw PlayerPrefs text, or plant raw text and see what the
 * reader makes of it. The harness member supplies the log that failures are checked against. Visit
 * counting also depends on the wall clock, so SetLocalNow must run before a visit whose spacing
 * matters, and the fixture resets the clock afterwards.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/core/WallClock.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/testing/Harness.h"
#include "game/library/foundation/Base64.h"
#include "game/library/foundation/Guid.h"
#include "game/library/foundation/Persistence.h"
#include "game/library/foundation/Utils.h"
#include "game/library/foundation/XOREncryption.h"

using namespace ZelkoTools;
using engine::PlayerPrefs;

namespace {

// Mixes text, a list and a map so that one round trip covers nested JSON. The defaulted comparison
// is exact, which suits values such as 2.5 that a double holds without rounding.
struct Record {
    std::string name;
    std::vector<int> values;
    std::map<std::string, double> stats;
    bool operator==(const Record&) const = default;
};
// The generated reader requires every listed key, so JSON lacking one of them throws instead of
// filling a Record partly. It has to sit in the same namespace as Record to be found by
// argument-dependent lookup.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Record, name, values, stats)

// Serialises to nothing at all: such a value must not overwrite what is stored.
struct Nothing {};
void to_json(nlohmann::json& j, const Nothing&) { j = nlohmann::json(nlohmann::json::value_t::discarded); }

// Pins the wall clock to a local time.
void SetLocalNow(int y, int mo, int d, int h, int mi) {
    // Years count from 1900 and months from zero in std::tm, so May 2024 becomes 124 and 4.
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    // A negative value lets mktime decide whether daylight saving applies; a fixed 0 or 1 could
    // shift the hour that the histogram tests rely on.
    tm.tm_isdst = -1;
    engine::WallClock::Set(std::chrono::system_clock::from_time_t(std::mktime(&tm)));
}

class PersistenceTest : public ::testing::Test {
protected:
    engine::testing::Harness h;
    // The pinned time is static state that outlives the fixture, so without this reset it would
    // leak into later tests.
    void TearDown() override { engine::WallClock::Reset(); }
};

}  // namespace

TEST_F(PersistenceTest, TimeTextsRoundTripInBothFormats) {
    DateTime t(2024, 3, 7, 9, 5, 42);
    Persistence::SaveTimeToPersist("T", t, true);
    EXPECT_EQ(PlayerPrefs::GetString("T"), "03/07/2024 09:05:42");
    EXPECT_EQ(Persistence::GetTimeFromPersistByKey("T", true), t);
    // Overwrites the same key without seconds, so the 42 is lost and the time reads back with 0
    // seconds.
    Persistence::SaveTimeToPersist("T", t, false);
    EXPECT_EQ(PlayerPrefs::GetString("T"), "03/07/2024 09:05");
    EXPECT_EQ(Persistence::GetTimeFromPersistByKey("T", false), DateTime(2024, 3, 7, 9, 5, 0));
    // An absent key is an ordinary case: it gives the minimum time and, as the next check shows,
    // no parse error.
    EXPECT_EQ(Persistence::GetTimeFromPersistByKey("absent", false), DateTime::MinValue());
    EXPECT_FALSE(h.LogContains("Error parsing Time!"));
}

// Parsing is strict in both directions: the text must have exactly the fields the flag asks for,
// at full width, with nothing after them, and must name a real date and time.
TEST_F(PersistenceTest, TimeTextsThatDoNotMatchGiveTheEmptyTimeAndALogLine) {
    struct Case {
        const char* text;
        bool seconds;
    };
    const Case cases[] = {
        {"03/07/2024 09:05", true},      // seconds expected
        {"03/07/2024 09:05:42", false},  // seconds not expected
        {"3/7/2024 9:05", false},        // fields not full width
        {"2024-03-07 09:05", false},
        {"02/30/2024 09:05", false},  // no such day
        {"13/01/2024 09:05", false},
        {"03/07/2024 24:00", false},
        {"03/07/2024 09:60", false},
        {"03/07/2024 09:05x", false},
        {"garbage", false},
    };
    for (const auto& c : cases) {
        // Clearing per case makes each text produce its own log line instead of passing on an
        // earlier one.
        h.ClearLogs();
        EXPECT_EQ(Persistence::GetTimeFromPersist(c.text, c.seconds), DateTime::MinValue()) << c.text;
        EXPECT_TRUE(h.LogContains("Error parsing Time!")) << c.text;
    }
    // Empty text means nothing was stored, so it gives the same minimum time as a bad text but
    // stays silent.
    h.ClearLogs();
    EXPECT_EQ(Persistence::GetTimeFromPersist("", false), DateTime::MinValue());
    EXPECT_FALSE(h.LogContains("Error parsing Time!"));
    // 2024 is a leap year, so February 29 is accepted where February 30 was refused above.
    EXPECT_EQ(Persistence::GetTimeFromPersist("02/29/2024 23:59", false), DateTime(2024, 2, 29, 23, 59));
}

TEST_F(PersistenceTest, VisitsAreCountedOncePerHalfHour) {
    EXPECT_TRUE(Persistence::IsFirstTimePlaying());
    // With no histogram stored the answer is the fixed hour 11, not hour 0.
    EXPECT_EQ(Persistence::GetMostVisitedTime(), 11);

    SetLocalNow(2024, 5, 1, 20, 15);
    Persistence::AddVisitedTime(DateTime::Now());
    EXPECT_FALSE(Persistence::IsFirstTimePlaying());
    EXPECT_EQ(PlayerPrefs::GetString("LAST_ACTIVE_TIME"), "05/01/2024 20:15");
    EXPECT_EQ(Persistence::GetMostVisitedTime(), 20);

    SetLocalNow(2024, 5, 1, 20, 25);  // 10 minutes later: not counted
    Persistence::AddVisitedTime(DateTime::Now());
    // The limit is inclusive, and the skipped visit must not move the reference time: from 20:15
    // the gap is 30 minutes, but from 20:25 it would be only 20 and hour 20 would stay at 1.
    SetLocalNow(2024, 5, 1, 20, 45);  // 30 minutes after the last counted visit
    Persistence::AddVisitedTime(DateTime::Now());
    auto w = nlohmann::json::parse(PlayerPrefs::GetString("VISITED_TIME"));
    ASSERT_TRUE(w.contains("visitedTimes"));
    ASSERT_EQ(w["visitedTimes"].size(), 24u);
    EXPECT_EQ(w["visitedTimes"][20], 2);

    // Equal counts: the earliest hour wins.
    SetLocalNow(2024, 5, 2, 9, 0);
    Persistence::AddVisitedTime(DateTime::Now());
    SetLocalNow(2024, 5, 2, 10, 0);
    // The argument chooses the hour while the gap is measured by the clock: 10:00 is an hour after
    // the last visit, though 9:10 is only ten minutes after it. Hour 9 thus reaches 2, level with
    // hour 20.
    Persistence::AddVisitedTime(DateTime(2024, 5, 2, 9, 10, 0));
    EXPECT_EQ(Persistence::GetMostVisitedTime(), 9);
}

TEST_F(PersistenceTest, AHistogramTextThatYieldsAnObjectIsReadAsANewWrapperWouldBe) {
    // An object without a usable array is a new wrapper: 24 zeros, so hour 0 (11 is only for no object).
    for (const char* text : {"{}", "{\"visitedTimes\":\"x\"}", "{\"other\":1}", "{\"visitedTimes\":[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]}"}) {
        PlayerPrefs::SetString("VISITED_TIME", text);
        EXPECT_EQ(Persistence::GetMostVisitedTime(), 0) << text;
    }
}

TEST_F(PersistenceTest, AnUnreadableHistogramCountsAsZerosAndAsksAsEleven) {
    for (const char* bad : {"", "not json", "[1,2]", "42", "{\"visitedTimes\":"}) {
        // Each pass records a visit at 7:00, so without this the next pass would fall within the
        // same half hour and not be counted.
        PlayerPrefs::DeleteKey("LAST_ACTIVE_TIME");
        PlayerPrefs::SetString("VISITED_TIME", bad);
        EXPECT_EQ(Persistence::GetMostVisitedTime(), 11) << bad;
        SetLocalNow(2024, 5, 1, 7, 0);
        Persistence::AddVisitedTime(DateTime::Now());
        // Adding a visit replaces the unreadable text with a usable histogram, whose single count
        // at 7 then wins.
        EXPECT_EQ(Persistence::GetMostVisitedTime(), 7) << bad;
    }
    PlayerPrefs::SetString("VISITED_TIME", "{\"visitedTimes\":[5]}");
    EXPECT_EQ(Persistence::GetMostVisitedTime(), 0);
    // A bad last-active text counts as no visit: the new one is counted.
    PlayerPrefs::SetString("LAST_ACTIVE_TIME", "yesterday");
    // The old histogram has to go, since its count of 5 at hour 0 would beat the single new visit
    // at hour 3.
    PlayerPrefs::DeleteKey("VISITED_TIME");
    Persistence::AddVisitedTime(DateTime(2024, 1, 1, 3, 0, 0));
    EXPECT_EQ(Persistence::GetMostVisitedTime(), 3);
}

TEST_F(PersistenceTest, SettingsHaveTheirDefaults) {
    EXPECT_EQ(Persistence::ELang(), Constants::ELang::NONE);
    EXPECT_EQ(Persistence::Vibration(), 0);
    EXPECT_EQ(Persistence::Sounds(), 1);
    EXPECT_EQ(Persistence::BGMusic(), 1);
    Persistence::SetELang(Constants::ELang::RU);
    // The language is stored as its enumerator's number, so renumbering the enum would change the
    // meaning of existing saves.
    EXPECT_EQ(PlayerPrefs::GetInt("LANG"), 2);
    EXPECT_EQ(Persistence::ELang(), Constants::ELang::RU);
}

// The encrypted text lives under the key plus "_cr", and saving it removes any plain value under
// the bare key.
TEST_F(PersistenceTest, EncryptedValuesRoundTripAndReplaceThePlainKey) {
    Persistence::SaveEncrypted("K", 42);
    EXPECT_TRUE(PlayerPrefs::HasKey("K_cr"));
    EXPECT_FALSE(PlayerPrefs::HasKey("K"));
    EXPECT_NE(PlayerPrefs::GetString("K_cr").find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="), 0u);
    EXPECT_EQ(Persistence::GetEncrypted("K", 0), 42);
    // A plain value takes precedence.
    PlayerPrefs::SetString("K", "7");
    EXPECT_EQ(Persistence::GetEncrypted("K", 0), 7);
    // Removing the plain key is what makes the new value visible: a leftover "7" would take
    // precedence and hide 43.
    Persistence::SaveEncrypted("K", 43);
    EXPECT_FALSE(PlayerPrefs::HasKey("K"));
    EXPECT_EQ(Persistence::GetEncrypted("K", 0), 43);

    Record r{"névé ✓", {1, 2, 3}, {{"hp", 2.5}}};
    Persistence::SaveEncrypted("R", r);
    EXPECT_EQ(Persistence::GetEncrypted("R", Record{}), r);
    Persistence::SaveEncrypted("S", std::string("hello"));
    // The type is spelled out because the literal default would otherwise be deduced as a
    // character pointer.
    EXPECT_EQ(Persistence::GetEncrypted<std::string>("S", "x"), "hello");
    EXPECT_EQ(Persistence::GetEncrypted("missing", 5), 5);

    // Nothing to write keeps the older value.
    Persistence::SaveEncrypted("R", Nothing{});
    EXPECT_EQ(Persistence::GetEncrypted("R", Record{}), r);
}

TEST_F(PersistenceTest, TheKeyOutlivesARestartAndDiffersPerInstall) {
    Persistence::SaveEncrypted("K", 42);
    // The first encrypted save creates the install's identifier under this key, and it forms the
    // first part of the XOR key.
    std::string id = PlayerPrefs::GetString("MB280XGHJ");
    EXPECT_TRUE(Guid::IsGuidText(id)) << id;
    std::string stored = PlayerPrefs::GetString("K_cr");
    // Identifier and value are both written out before the restart; losing the identifier would
    // make the value unreadable.
    ASSERT_TRUE(PlayerPrefs::Save());
    h.Restart();
    EXPECT_EQ(PlayerPrefs::GetString("MB280XGHJ"), id);
    EXPECT_EQ(Persistence::GetEncrypted("K", 0), 42);

    // Another install has another identifier and cannot read this one's value.
    PlayerPrefs::DeleteAll();
    // Only the encrypted text is put back, without the identifier it was made with.
    PlayerPrefs::SetString("K_cr", stored);
    // Decrypted with the wrong key the bytes are noise: they may even parse, but never as 42.
    EXPECT_NE(Persistence::GetEncrypted("K", 0), 42);
    EXPECT_NE(PlayerPrefs::GetString("MB280XGHJ"), id);
    // 36 characters of identifier and 11 of suffix.
    EXPECT_EQ(XOREncryption::Decrypt(stored, id + std::string(11, 'x')).size(), 2u);
}

TEST_F(PersistenceTest, MalformedStoredValuesGiveTheDefaultWithOneLogLine) {
    // Done before the loop so that the identifier already exists and can be compared at the end.
    Persistence::SaveEncrypted("seed", 1);  // makes the install key
    const std::string key = PlayerPrefs::GetString("MB280XGHJ");
    struct Case {
        const char* name;
        std::string plain;      // stored under K
        std::string encrypted;  // stored under K_cr
    };
    // A single byte: 'x' (0x78) XOR 'k' (0x6b) is 0x13. Decryption XORs that with the first hex
    // digit of the identifier, which never gives a decimal digit, so the result cannot read as an
    // int.
    const std::string suffixProbe = XOREncryption::Encrypt("x", "k");  // valid Base64, wrong key
    const Case cases[] = {
        {"not Base64", "", "%%%not base64%%%"},
        {"bad padding", "", "QQ=Q"},
        {"wrong length", "", "QUJD="},
        {"Base64 of garbage", "", suffixProbe},
        {"a string, not an int", "", ""},  // filled below with an encrypted "\"text\""
        {"plain garbage", "{oops", ""},
        {"plain wrong type", "\"seven\"", ""},
        {"plain array", "[1,2]", ""},
    };
    for (const auto& c : cases) {
        // Both keys are removed because a plain value left by an earlier case would hide the
        // encrypted one under test.
        PlayerPrefs::DeleteKey("K");
        PlayerPrefs::DeleteKey("K_cr");
        if (!c.plain.empty()) PlayerPrefs::SetString("K", c.plain);
        if (!c.encrypted.empty()) PlayerPrefs::SetString("K_cr", c.encrypted);
        // Goes through the real save so that decryption and parsing succeed and only the
        // conversion from text to int fails.
        if (std::string(c.name) == "a string, not an int") Persistence::SaveEncrypted("K", std::string("text"));
        h.ClearLogs();
        // No case stores -3, so getting it back proves that the default was used.
        EXPECT_EQ(Persistence::GetEncrypted("K", -3), -3) << c.name;
        EXPECT_EQ(h.LogCount("[ERROR]"), 1u) << c.name;
        EXPECT_TRUE(h.LogContains("\"K\"")) << c.name;
    }
    // The stored text is left as it was.
    EXPECT_EQ(PlayerPrefs::GetString("K"), "[1,2]");
    EXPECT_EQ(PlayerPrefs::GetString("MB280XGHJ"), key);
}

TEST(XOREncryption, RoundTripsAnyTextAndBase64HasTheExpectedLength) {
    const std::string key = "0123456789abcdef0123456789abcdef0123SUFFIX_11c";
    // The last text gives its length explicitly, since its zero bytes would otherwise end it
    // early.
    const std::string texts[] = {"", "a", "ab", "abc", "abcd", "Привет, мир", "日本語 ✓ 🎨", std::string("\0nul\0", 5)};
    for (const auto& t : texts) {
        std::string enc = XOREncryption::Encrypt(t, key);
        // Base64 writes four characters for each started group of three bytes: "abcd" has 4 bytes,
        // (4 + 2) / 3 is 2 groups, hence 8 characters.
        EXPECT_EQ(enc.size(), (t.size() + 2) / 3 * 4) << t;
        EXPECT_EQ(XOREncryption::Decrypt(enc, key), t);
    }
    // The key index wraps after the key's last byte.
    EXPECT_EQ(XOREncryption::Encrypt("AAA", "\x01\x02"), Base64::Encode({'A' ^ 1, 'A' ^ 2, 'A' ^ 1}));
    // An empty key leaves the bytes unchanged, so this is plain Base64 of "hi".
    EXPECT_EQ(XOREncryption::Encrypt("hi", ""), "aGk=");
    EXPECT_FALSE(XOREncryption::TryDecrypt("a", key).has_value());
    EXPECT_TRUE(Guid::IsGuidText(XOREncryption::SessionKey()));
}

TEST(Base64, KnownVectorsAndRejects) {
    // Lengths 0 to 6 cover each remainder modulo 3, and with it each amount of padding.
    const std::pair<std::string, std::string> vectors[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}};
    for (const auto& [plain, enc] : vectors) {
        EXPECT_EQ(Base64::Encode(std::vector<uint8_t>(plain.begin(), plain.end())), enc);
        auto dec = Base64::Decode(enc);
        ASSERT_TRUE(dec);
        EXPECT_EQ(std::string(dec->begin(), dec->end()), plain);
    }
    // These break different rules: total length, too few data characters before the padding,
    // padding in front, data after padding, and characters outside the standard alphabet,
    // including the '-' of the URL-safe one.
    for (const char* bad : {"Zg=", "Z===", "=Zg=", "Zg==Zg==", "Zm9v!", "Zm-v"}) EXPECT_FALSE(Base64::Decode(bad)) << bad;
    // A line break between groups is skipped and does not count towards the length.
    EXPECT_TRUE(Base64::Decode("Zm9v\nYmFy"));
}

TEST(UtilsXorEncryption, XorsEach16BitCharacterWithTheLowBitsOfTheKey) {
    EXPECT_FALSE(Utils::XorEncryption(u"", 5).has_value());
    // Only the low 16 bits of 0x10001 fit a character, so the effective key is 1 and 'A' (0x41)
    // becomes 0x40. Applying the same key again restores the text.
    auto out = Utils::XorEncryption(u"Aж", 0x10001);
    ASSERT_TRUE(out);
    EXPECT_EQ(*out, std::u16string({char16_t(u'A' ^ 1), char16_t(u'ж' ^ 1)}));
    EXPECT_EQ(*Utils::XorEncryption(*out, 0x10001), u"Aж");
}

// A seeded random corpus: stored texts built from valid values by flipping, cutting and
// inserting bytes, plus random Base64 and random bytes. Every read returns a value or the
// default; none may crash or leave an exception. Runs longer by hand with TS_FUZZ_SECONDS set.
TEST_F(PersistenceTest, FuzzedStoredValuesNeverBreakTheReader) {
    // The fixed seed makes each run draw the same sequence, so a failing input can be reproduced.
    std::mt19937 rng(12345);
    Persistence::SaveEncrypted("seed", Record{"seed", {1}, {{"a", 1}}});
    const std::string valid = PlayerPrefs::GetString("seed_cr");
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=";
    const char* env = std::getenv("TS_FUZZ_SECONDS");
    // Without the variable the deadline is already reached, leaving just the 3000 guaranteed
    // passes.
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(env ? std::atof(env) : 0);
    for (int i = 0; i < 3000 || std::chrono::steady_clock::now() < until; ++i) {
        std::string s;
        switch (i % 3) {
            case 0: {
                s = valid;
                int edits = 1 + int(rng() % 4);
                // An erase can empty the text, and the modulo by its size below would then divide
                // by zero.
                for (int e = 0; e < edits && !s.empty(); ++e) {
                    size_t at = rng() % s.size();
                    switch (rng() % 3) {
                        case 0: s[at] = alphabet[rng() % alphabet.size()]; break;
                        case 1: s.erase(at, 1 + rng() % 4); break;
                        default: s.insert(at, 1, alphabet[rng() % alphabet.size()]); break;
                    }
                }
                break;
            }
            case 1:
                // Lengths are multiples of four and the index stays below 64, which leaves out
                // '='. The text is therefore well-formed Base64, so these passes get beyond
                // decoding to the decrypted bytes.
                for (size_t n = (rng() % 16) * 4; n > 0; --n) s.push_back(alphabet[rng() % 64]);
                break;
            default:
                for (size_t n = rng() % 40; n > 0; --n) s.push_back(char(rng() % 256));
                break;
        }
        PlayerPrefs::SetString("seed_cr", s);
        (void)Persistence::GetEncrypted("seed", Record{});
        (void)Persistence::GetEncrypted("seed", 0);
        // The same text also goes in unencrypted, which feeds it straight to the JSON reader.
        PlayerPrefs::SetString("plain", s);
        (void)Persistence::GetEncrypted("plain", std::vector<int>{});
        h.ClearLogs();
    }
}
