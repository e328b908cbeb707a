#include "engine/prefs/PlayerPrefs.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// The file names the application it belongs to: "<name>-prefs".
std::string Format() { return Application::name() + "-prefs"; }

// The store of one engine run. It hooks its saves into the engine: when the app is paused, at
// quit while the scenes still stand, and a last one once everything else has shut down.
struct PrefsState {
    std::map<std::string, PlayerPrefs::Value> values;
    std::filesystem::path file;
    bool dirty = false;
    bool opened = false;  // the data folder's file has been read (or another was opened)

    PrefsState() {
        auto saveIfChanged = [] {
            if (PlayerPrefs::dirty()) PlayerPrefs::Save();
        };
        Engine::AddHook(FramePhase::Pause, saveIfChanged);
        Engine::AddHook(FramePhase::Quit, saveIfChanged);
        Engine::AddHook(FramePhase::Closing, [] { PlayerPrefs::Close(); }, 1000000);
    }
};

PrefsState& Raw() { return EngineContext::Current().Get<PrefsState>(); }

// The store, read from the data folder's "prefs.json" on first use in a running engine.
PrefsState& P() {
    auto& s = Raw();
    if (!s.opened && Engine::IsInitialized()) {
        s.opened = true;
        PlayerPrefs::Open(Application::persistentDataPath() / "prefs.json");
    }
    return s;
}

// One entry: { "int": n } within 32 bits, { "float": x } within the float range, or
// { "string": s }. Anything else cannot be held and is refused with the reason.
std::optional<PlayerPrefs::Value> ParseEntry(const nlohmann::json& v, std::string& why) {
    if (!v.is_object() || v.size() != 1) {
        why = "not a one-value object";
        return std::nullopt;
    }
    const auto first = v.begin();
    const std::string& type = first.key();
    const nlohmann::json& x = first.value();
    if (type == "int") {
        if (x.is_number_unsigned()) {
            if (x.get<uint64_t>() <= static_cast<uint64_t>(INT32_MAX)) return static_cast<int>(x.get<uint64_t>());
        } else if (x.is_number_integer()) {
            const auto n = x.get<int64_t>();
            if (n >= INT32_MIN && n <= INT32_MAX) return static_cast<int>(n);
        } else {
            why = "an int that is not an integer";
            return std::nullopt;
        }
        why = "an int beyond 32 bits";
        return std::nullopt;
    }
    if (type == "float") {
        if (!x.is_number()) {
            why = "a float that is not a number";
            return std::nullopt;
        }
        const double d = x.get<double>();
        if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) {
            why = "a float beyond the float range";
            return std::nullopt;
        }
        return static_cast<float>(d);
    }
    if (type == "string") {
        if (x.is_string()) return x.get<std::string>();
        why = "a string that is not a string";
        return std::nullopt;
    }
    why = "an unknown type '" + type + "'";
    return std::nullopt;
}

enum class ParseResult { Whole, SomeDropped, Unusable };

// Keeps every well-formed entry; a bad one is dropped with one line naming its key. A file whose
// header is not ours (any malformed header) is unusable as a whole.
ParseResult ParseFile(const std::string& text, std::map<std::string, PlayerPrefs::Value>& out, std::string& why) {
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        why = "not valid JSON";
        return ParseResult::Unusable;
    }
    if (!j.is_object()) {
        why = "not a preference file";
        return ParseResult::Unusable;
    }
    auto format = j.find("format");
    auto values = j.find("values");
    if (format == j.end() || !format->is_string() || format->get<std::string>() != Format() || values == j.end() ||
        !values->is_object()) {
        why = "not a preference file";
        return ParseResult::Unusable;
    }
    ParseResult result = ParseResult::Whole;
    for (auto& [key, v] : values->items()) {
        std::string reason;
        if (auto value = ParseEntry(v, reason)) {
            out[key] = std::move(*value);
        } else {
            Log::Error("Preference '{}' holds {}; dropped it and kept the other values", key, reason);
            result = ParseResult::SomeDropped;
        }
    }
    return result;
}

}  // namespace

void PlayerPrefs::Load() { P(); }

void PlayerPrefs::Open(const std::filesystem::path& file) {
    auto& s = Raw();
    s.opened = true;
    s.values.clear();
    s.file = file;
    s.dirty = false;
    std::error_code ec;
    if (file.empty() || !std::filesystem::exists(file, ec)) return;
    std::string why = "unreadable";
    std::map<std::string, Value> parsed;
    ParseResult result = ParseResult::Unusable;
    try {
        if (auto text = Files::Read(file, FileKind::Prefs)) result = ParseFile(*text, parsed, why);
    } catch (const std::exception& e) {
        // The reader must never take the game down with it: an unforeseen shape is a corrupt file.
        why = std::string("unreadable (") + e.what() + ")";
        result = ParseResult::Unusable;
        parsed.clear();
    }
    if (result == ParseResult::Whole) {
        s.values = std::move(parsed);
        return;
    }
    auto aside = Files::UniqueName(file.parent_path(), file.filename().string() + ".corrupt", "");
    if (result == ParseResult::SomeDropped) {
        // The good values stay; the file as it was is kept aside and the store written clean.
        s.values = std::move(parsed);
        std::filesystem::copy_file(file, aside, ec);
        if (ec)
            Log::Error("Preference file {} had bad entries; could not keep a copy as {}: {}", file.string(),
                       aside.filename().string(), ec.message());
        else
            Log::Error("Preference file {} had bad entries; kept a copy as {}", file.string(), aside.filename().string());
        s.dirty = true;
        Save();
        return;
    }
    std::filesystem::rename(file, aside, ec);
    if (ec)
        Log::Error("Preference file {} is {}; could not move it aside ({}), so it stays in place; started with defaults",
                   file.string(), why, ec.message());
    else
        Log::Error("Preference file {} is {}; moved it to {} and started with defaults", file.string(), why,
                   aside.filename().string());
}

void PlayerPrefs::Close() {
    auto& s = Raw();
    if (s.dirty) Save();
    s.values.clear();
    s.file.clear();
    s.dirty = false;
}

const std::filesystem::path& PlayerPrefs::filePath() { return P().file; }
bool PlayerPrefs::dirty() { return P().dirty; }
const std::map<std::string, PlayerPrefs::Value>& PlayerPrefs::All() { return P().values; }

void PlayerPrefs::SetInt(const std::string& key, int value) {
    P().values[key] = value;
    P().dirty = true;
}
void PlayerPrefs::SetFloat(const std::string& key, float value) {
    if (!std::isfinite(value)) {
        Log::Warning("Preference '{}' given a non-finite float; stored 0", key);
        value = 0;
    }
    P().values[key] = value;
    P().dirty = true;
}
void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    P().values[key] = value;
    P().dirty = true;
}

int PlayerPrefs::GetInt(const std::string& key, int def) {
    auto it = P().values.find(key);
    if (it == P().values.end()) return def;
    if (auto* v = std::get_if<int>(&it->second)) return *v;
    return def;
}
float PlayerPrefs::GetFloat(const std::string& key, float def) {
    auto it = P().values.find(key);
    if (it == P().values.end()) return def;
    if (auto* v = std::get_if<float>(&it->second)) return *v;
    return def;
}
std::string PlayerPrefs::GetString(const std::string& key, const std::string& def) {
    auto it = P().values.find(key);
    if (it == P().values.end()) return def;
    if (auto* v = std::get_if<std::string>(&it->second)) return *v;
    return def;
}

bool PlayerPrefs::HasKey(const std::string& key) { return P().values.count(key) > 0; }
void PlayerPrefs::DeleteKey(const std::string& key) {
    if (P().values.erase(key)) P().dirty = true;
}
void PlayerPrefs::DeleteAll() {
    P().values.clear();
    P().dirty = true;
}

bool PlayerPrefs::Save() {
    auto& s = P();
    if (s.file.empty()) return true;  // memory-only store
    nlohmann::json values = nlohmann::json::object();
    for (auto& [k, v] : s.values) {
        if (auto* i = std::get_if<int>(&v)) values[k] = {{"int", *i}};
        else if (auto* f = std::get_if<float>(&v)) values[k] = {{"float", *f}};
        else values[k] = {{"string", std::get<std::string>(v)}};
    }
    nlohmann::json doc = {{"format", Format()}, {"version", 1}, {"values", values}};
    std::string text;
    try {
        text = doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    } catch (const std::exception& e) {
        Log::Error("Preferences could not be written: {}", e.what());
        return false;
    }
    if (!Files::WriteAtomic(s.file, text + "\n")) return false;
    s.dirty = false;
    return true;
}

}  // namespace engine
