#pragma once
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/library/foundation/Constants.h"
#include "game/library/foundation/DateTime.h"

namespace ZelkoTools {

// Small settings, timestamps and typed values in the engine's preference store. Typed values
// are stored "encrypted": JSON, XOR with the install's key, Base64, under key + "_cr". Types go
// through nlohmann::json (to_json/from_json or NLOHMANN_DEFINE_TYPE_* for records).
class Persistence {
public:
    static constexpr const char* DTFormat = "MM/dd/yyyy HH:mm";
    static constexpr const char* DTFormatSec = "MM/dd/yyyy HH:mm:ss";

    static constexpr const char* LANG_KEY = "LANG";
    static constexpr const char* LAST_ACTIVE_TIME_KEY = "LAST_ACTIVE_TIME";
    static constexpr const char* VISITED_TIME_KEY = "VISITED_TIME";
    static constexpr const char* INSTALL_ID_KEY = "MB280XGHJ";
    static constexpr const char* VIBRATION_KEY = "VibrOnOff";
    static constexpr const char* SFX_KEY = "SFXOnOff";
    static constexpr const char* BG_MUSIC_KEY = "BGMusicOnOff";
    static constexpr const char* ENCRYPTED_POSTFIX = "_cr";

    // Visit counts per hour of the day, stored as {"visitedTimes":[24 integers]}.
    struct VisitedTimesWrapper {
        std::vector<int> visitedTimes = std::vector<int>(24, 0);
    };

    static Constants::ELang ELang();
    static void SetELang(Constants::ELang lang);

    static bool IsFirstTimePlaying();
    static DateTime GetLastActiveTime();
    // Counts a visit at `time`'s hour unless the last counted one is less than 30 minutes old.
    static void AddVisitedTime(const DateTime& time);
    // The hour with the most visits (the earliest on a tie); 11 with no histogram.
    static int GetMostVisitedTime();

    static int Vibration();
    static void SetVibration(int value);
    static int Sounds();
    static void SetSounds(int value);
    static int BGMusic();
    static void SetBGMusic(int value);

    static DateTime GetTimeFromPersistByKey(const std::string& a_key, bool a_saveSeconds);
    // The empty time for a missing or empty text; "Error parsing Time!" and the empty time for
    // one that does not match.
    static DateTime GetTimeFromPersist(const std::string& a_dtString, bool a_saveSeconds);
    static void SaveTimeToPersist(const std::string& a_key, const DateTime& a_dt, bool a_saveSeconds);

    template <class T>
    static T GetEncrypted(const std::string& a_key, T a_defaultValue);
    template <class T>
    static void SaveEncrypted(const std::string& a_key, const T& a_data);

    // The JSON text behind GetEncrypted: the plain value when one is stored, else the decrypted
    // one; nothing when neither is there or the stored text cannot be decoded (logged).
    struct StoredJson {
        std::string text;
        bool plain = false;
    };
    static std::optional<StoredJson> ReadStoredJson(const std::string& a_key);
    // Stores JSON text obscured; an empty text writes nothing.
    static void SaveEncryptedJson(const std::string& a_key, const std::string& a_json);

private:
    static void SetLastActiveTime();
    static std::string CryptoKey();
    static void LogReadFailure(const std::string& a_key, bool plain, const char* what);
    static void LogSaveFailure(const std::string& a_key, const char* what);
};

void to_json(nlohmann::json& j, const Persistence::VisitedTimesWrapper& w);
void from_json(const nlohmann::json& j, Persistence::VisitedTimesWrapper& w);

template <class T>
T Persistence::GetEncrypted(const std::string& a_key, T a_defaultValue) {
    auto stored = ReadStoredJson(a_key);
    if (!stored) return a_defaultValue;
    // A value that does not parse or has the wrong shape gives the default, whether it was
    // stored plain or encrypted: a hand-edited store must not break the caller.
    try {
        return nlohmann::json::parse(stored->text).get<T>();
    } catch (const std::exception& e) {
        LogReadFailure(a_key, stored->plain, e.what());
        return a_defaultValue;
    }
}

template <class T>
void Persistence::SaveEncrypted(const std::string& a_key, const T& a_data) {
    std::string text;
    try {
        nlohmann::json j = a_data;
        if (!j.is_discarded()) text = j.dump();
    } catch (const std::exception& e) {
        LogSaveFailure(a_key, e.what());
        return;
    }
    SaveEncryptedJson(a_key, text);
}

}  // namespace ZelkoTools
