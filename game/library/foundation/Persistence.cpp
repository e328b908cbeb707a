/*
 * Keeps settings, times, visit counts and encrypted JSON in PlayerPrefs. Visits are counted per
 * hour of the day, and recording one also moves the last active time that limits how soon the next
 * one counts. JSON values can exist in a plain or an encrypted form: reading prefers the plain
 * one, and saving writes the encrypted one and removes the plain. Both directions take their key
 * from CryptoKey, so its install id must stay the same.
 */
#include "game/library/foundation/Persistence.h"

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/library/foundation/Guid.h"
#include "game/library/foundation/XOREncryption.h"

#ifndef TS_CRYPTO_KEY_SUFFIX
#error "TS_CRYPTO_KEY_SUFFIX is a build setting (see this folder's CMakeLists.txt)"
#endif

namespace ZelkoTools {

using engine::PlayerPrefs;

void to_json(nlohmann::json& j, const Persistence::VisitedTimesWrapper& w) {
    j = nlohmann::json{{"visitedTimes", w.visitedTimes}};
}

// As the engine's plain JSON reads an object: a member that is absent (or not an array of
// integers) leaves the field as a new wrapper has it, 24 zeros.
void from_json(const nlohmann::json& j, Persistence::VisitedTimesWrapper& w) {
    w = Persistence::VisitedTimesWrapper{};
    auto it = j.find("visitedTimes");
    if (it == j.end() || !it->is_array()) return;
    std::vector<int> counts;
    for (const auto& n : *it) {
        // One bad element drops the whole list: [1, 2, "x"] leaves 24 zeros, not a partly filled
        // array, because the counts are gathered aside first.
        if (!n.is_number_integer()) return;
        counts.push_back(n.get<int>());
    }
    w.visitedTimes = std::move(counts);
}

// The language is stored as its enum number, so renumbering ELang would change what existing
// preferences mean.
Constants::ELang Persistence::ELang() { return static_cast<Constants::ELang>(PlayerPrefs::GetInt(LANG_KEY, 0)); }
void Persistence::SetELang(Constants::ELang lang) { PlayerPrefs::SetInt(LANG_KEY, static_cast<int>(lang)); }

// True until the last active time is first written. AddVisitedTime does that too, so ask before
// recording a visit.
bool Persistence::IsFirstTimePlaying() { return !PlayerPrefs::HasKey(LAST_ACTIVE_TIME_KEY); }

DateTime Persistence::GetLastActiveTime() { return GetTimeFromPersistByKey(LAST_ACTIVE_TIME_KEY, false); }

void Persistence::SetLastActiveTime() { SaveTimeToPersist(LAST_ACTIVE_TIME_KEY, DateTime::Now(), false); }

namespace {
// The stored histogram, or nothing when the key is absent, empty or does not hold one.
std::optional<Persistence::VisitedTimesWrapper> LoadVisitedTimes() {
    std::string text = PlayerPrefs::GetString(Persistence::VISITED_TIME_KEY, "");
    if (text.empty()) return std::nullopt;
    try {
        auto j = nlohmann::json::parse(text);
        // "[1]" counts as nothing stored, while "{}" gives 24 zeros; GetMostVisitedTime answers 11
        // for the first and 0 for the second.
        if (!j.is_object()) return std::nullopt;
        return j.get<Persistence::VisitedTimesWrapper>();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}
}  // namespace

void Persistence::AddVisitedTime(const DateTime& time) {
    DateTime last = GetLastActiveTime();
    // A skipped visit does not move the last active time. With visits at 10:00, 10:20 and 10:40,
    // the second is skipped and the third counts, being 40 minutes after the first. MinValue means
    // no usable time is stored, so the visit counts.
    if (!last.IsMinValue() && DateTime::Now().MinutesSince(last) < 30.0) return;
    VisitedTimesWrapper w = LoadVisitedTimes().value_or(VisitedTimesWrapper{});
    size_t hour = static_cast<size_t>(time.Hour());
    // A hand-shortened array grows back to a full day rather than being written out of range.
    if (w.visitedTimes.size() < 24) w.visitedTimes.resize(24, 0);
    w.visitedTimes[hour] += 1;
    PlayerPrefs::SetString(VISITED_TIME_KEY, nlohmann::json(w).dump());
    SetLastActiveTime();
}

int Persistence::GetMostVisitedTime() {
    auto w = LoadVisitedTimes();
    if (!w) return 11;
    const auto& v = w->visitedTimes;
    if (v.size() < 2) return 0;
    size_t best = 0;
    // The strict comparison keeps the earliest hour on a tie: equal counts at 9 and 20 give 9.
    for (size_t i = 1; i < v.size(); ++i)
        if (v[i] > v[best]) best = i;
    return static_cast<int>(best);
}

// With nothing stored, vibration reads 0 while sounds and music read 1.
int Persistence::Vibration() { return PlayerPrefs::GetInt(VIBRATION_KEY, 0); }
void Persistence::SetVibration(int value) { PlayerPrefs::SetInt(VIBRATION_KEY, value); }
int Persistence::Sounds() { return PlayerPrefs::GetInt(SFX_KEY, 1); }
void Persistence::SetSounds(int value) { PlayerPrefs::SetInt(SFX_KEY, value); }
int Persistence::BGMusic() { return PlayerPrefs::GetInt(BG_MUSIC_KEY, 1); }
void Persistence::SetBGMusic(int value) { PlayerPrefs::SetInt(BG_MUSIC_KEY, value); }

DateTime Persistence::GetTimeFromPersistByKey(const std::string& a_key, bool a_saveSeconds) {
    return GetTimeFromPersist(PlayerPrefs::GetString(a_key, ""), a_saveSeconds);
}

// Pass the same seconds flag the time was saved with, as it selects the format to parse. Absent
// and unreadable times both come back as MinValue, but only the unreadable one is logged.
DateTime Persistence::GetTimeFromPersist(const std::string& a_dtString, bool a_saveSeconds) {
    if (a_dtString.empty()) return DateTime::MinValue();
    if (auto t = DateTime::ParseExact(a_dtString, a_saveSeconds)) return *t;
    engine::Log::Error("Error parsing Time!");
    return DateTime::MinValue();
}

void Persistence::SaveTimeToPersist(const std::string& a_key, const DateTime& a_dt, bool a_saveSeconds) {
    PlayerPrefs::SetString(a_key, a_dt.Format(a_saveSeconds));
}

std::string Persistence::CryptoKey() {
    std::string id = PlayerPrefs::GetString(INSTALL_ID_KEY, "");
    // The id is made on first use and stored at once, so later calls build the same key. If the
    // preference is lost, a new id is made and values encrypted earlier no longer match the key.
    if (id.empty()) {
        id = Guid::NewGuidText();
        PlayerPrefs::SetString(INSTALL_ID_KEY, id);
    }
    return id + TS_CRYPTO_KEY_SUFFIX;
}

std::optional<Persistence::StoredJson> Persistence::ReadStoredJson(const std::string& a_key) {
    std::string plain = PlayerPrefs::GetString(a_key, "");
    // The flag in the result tells the caller which form was found: true for plain, false for
    // encrypted.
    if (!plain.empty()) return StoredJson{plain, true};
    std::string stored = PlayerPrefs::GetString(a_key + ENCRYPTED_POSTFIX, "");
    if (stored.empty()) return std::nullopt;
    // Only a failed decryption is caught here; whether the text is valid JSON is left to the
    // caller.
    auto text = XOREncryption::TryDecrypt(stored, CryptoKey());
    if (!text) {
        LogReadFailure(a_key, false, "The input is not a valid Base-64 string.");
        return std::nullopt;
    }
    return StoredJson{std::move(*text), false};
}

void Persistence::SaveEncryptedJson(const std::string& a_key, const std::string& a_json) {
    if (a_json.empty()) return;
    std::string encrypted = XOREncryption::Encrypt(a_json, CryptoKey());
    // Leaving on an empty result keeps whatever was stored before, in either form.
    if (encrypted.empty()) return;
    PlayerPrefs::SetString(a_key + ENCRYPTED_POSTFIX, encrypted);
    // The plain form must go, or ReadStoredJson would keep returning it in place of the new value.
    // It is deleted after the write, so the old value is not dropped before the new one is set.
    if (PlayerPrefs::HasKey(a_key)) PlayerPrefs::DeleteKey(a_key);
}

// Only logs; applying the default is up to the caller.
void Persistence::LogReadFailure(const std::string& a_key, bool plain, const char* what) {
    engine::Log::Error("[ERROR] {} value \"{}\" could not be read, using the default: {}",
                       plain ? "Stored" : "Encrypted", a_key, what);
}

void Persistence::LogSaveFailure(const std::string& a_key, const char* what) {
    engine::Log::Error("[ERROR] Value \"{}\" could not be written as JSON: {}", a_key, what);
}

}  // namespace ZelkoTools
