#include "engine/prefs/PlayerPrefs.h"

#include <nlohmann/json.hpp>

#include <cmath>

#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr const char* kFormat = "tattoo-salon-prefs";

struct PrefsState {
    std::map<std::string, PlayerPrefs::Value> values;
    std::filesystem::path file;
    bool dirty = false;
};

PrefsState& P() {
    static PrefsState s;
    return s;
}

bool ParseFile(const std::string& text, std::map<std::string, PlayerPrefs::Value>& out, std::string& why) {
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        why = "not valid JSON";
        return false;
    }
    if (!j.is_object() || j.value("format", "") != kFormat || !j.contains("values") || !j["values"].is_object()) {
        why = "not a preference file";
        return false;
    }
    for (auto& [key, v] : j["values"].items()) {
        if (!v.is_object() || v.size() != 1) {
            why = "bad entry '" + key + "'";
            return false;
        }
        if (v.contains("int") && v["int"].is_number_integer()) {
            auto n = v["int"].get<int64_t>();
            if (n < INT32_MIN || n > INT32_MAX) {
                why = "integer out of range at '" + key + "'";
                return false;
            }
            out[key] = static_cast<int>(n);
        } else if (v.contains("float") && v["float"].is_number()) {
            out[key] = v["float"].get<float>();
        } else if (v.contains("string") && v["string"].is_string()) {
            out[key] = v["string"].get<std::string>();
        } else {
            why = "bad entry '" + key + "'";
            return false;
        }
    }
    return true;
}

}  // namespace

void PlayerPrefs::Open(const std::filesystem::path& file) {
    auto& s = P();
    s.values.clear();
    s.file = file;
    s.dirty = false;
    std::error_code ec;
    if (file.empty() || !std::filesystem::exists(file, ec)) return;
    auto text = Files::Read(file);
    std::string why = "unreadable";
    std::map<std::string, Value> parsed;
    if (text && ParseFile(*text, parsed, why)) {
        s.values = std::move(parsed);
        return;
    }
    auto aside = Files::UniqueName(file.parent_path(), file.filename().string() + ".corrupt", "");
    std::filesystem::rename(file, aside, ec);
    Log::Error("Preference file {} is {}; moved it to {} and started with defaults", file.string(), why,
               aside.filename().string());
}

void PlayerPrefs::Close() {
    auto& s = P();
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
    nlohmann::json doc = {{"format", kFormat}, {"version", 1}, {"values", values}};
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
