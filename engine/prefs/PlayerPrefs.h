#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <variant>

namespace engine {

// The key-value preference store: integers, floats and strings by key, kept in memory and saved
// to one JSON file in the data folder. The file keeps each value's type:
//
//   { "format": "<application name>-prefs", "version": 1,
//     "values": { "level_number": { "int": 2 }, "SOUND_VOLUME": { "float": 0.5 },
//                 "LANG": { "string": "EN" } } }
//
// A save is atomic. A file that cannot be read is moved aside ("prefs.json.corrupt-N") and the
// store starts empty, with one log line. A readable file with bad entries keeps its good values:
// each bad entry is dropped with a line naming its key, and a copy of the file is kept aside.
class PlayerPrefs {
public:
    using Value = std::variant<int, float, std::string>;

    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    // A key stored with another type reads as the default, as in the engines we stand in for.
    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    static bool Save();  // flush to disk; false (and a log line) when it failed

    static const std::map<std::string, Value>& All();

    // The store of a running engine is "prefs.json" in the data folder, read on first use;
    // Load reads it now (a start-up that wants its log lines at once).
    static void Load();

    // Engine internals.
    static void Open(const std::filesystem::path& file);
    static void Close();  // saves when changed, then forgets
    static const std::filesystem::path& filePath();
    static bool dirty();
};

}  // namespace engine
