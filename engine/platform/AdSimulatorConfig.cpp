/*
 * Turns a JSON settings document into the ad simulator's configuration. LoadFile reads and parses
 * the text, then FromJson copies a base configuration and overlays the keys it finds, using one
 * Reader for the top level and, through ReadFormat, another for each ad format's object. The
 * checks are chained, so the first failure ends the reading and its message names the key. Changes
 * go into the copy alone, so the caller gets a fully checked configuration or nothing.
 */
#include "engine/platform/AdSimulatorConfig.h"

#include <set>

#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace engine {

using json = nlohmann::json;

namespace {

// A missing key counts as success and leaves the output at its base value; a present one must pass
// its checks before the output is written. Each read also records its key in known, which Unknown
// relies on.
struct Reader {
    const json& doc;
    std::string prefix;
    std::string* error;
    std::set<std::string> known;

    // Answers false so that a check can return it directly. A message already present is kept, so
    // the first problem is the one reported.
    bool Fail(const std::string& key, const std::string& why) {
        if (error && error->empty()) *error = prefix + key + ": " + why;
        return false;
    }
    bool Number(const char* key, double& out, double lo, double hi) {
        known.insert(key);
        auto it = doc.find(key);
        if (it == doc.end()) return true;
        if (!it->is_number()) return Fail(key, "expected a number");
        double v = it->get<double>();
        // Written as a negated range test so that NaN, for which both comparisons are false, is
        // rejected too.
        if (!(v >= lo && v <= hi)) return Fail(key, "out of range");
        out = v;
        return true;
    }
    bool Int(const char* key, int& out, int lo, int hi) {
        double v = out;
        if (!Number(key, v, lo, hi)) return false;
        // Number lets 2.5 through when it is in range, so the JSON type is checked as well; 2.0 is
        // refused too, because it is stored as a float.
        if (doc.contains(key) && !doc[key].is_number_integer()) return Fail(key, "expected a whole number");
        out = static_cast<int>(v);
        return true;
    }
    bool Code(const char* key, int& out) {
        known.insert(key);
        auto it = doc.find(key);
        if (it == doc.end()) return true;
        // A number is taken as it is, without needing a name in the code table; a text must match
        // a name there, so "NoFill" gives 204.
        if (it->is_number_integer()) {
            out = it->get<int>();
            return true;
        }
        if (it->is_string())
            if (auto c = AdErrorCode::FromName(it->get<std::string>())) {
                out = *c;
                return true;
            }
        return Fail(key, "expected an error code (number or name)");
    }
    bool Bool(const char* key, bool& out) {
        known.insert(key);
        auto it = doc.find(key);
        if (it == doc.end()) return true;
        if (!it->is_boolean()) return Fail(key, "expected true or false");
        out = it->get<bool>();
        return true;
    }
    bool String(const char* key, std::string& out) {
        known.insert(key);
        auto it = doc.find(key);
        if (it == doc.end()) return true;
        if (!it->is_string()) return Fail(key, "expected a text");
        out = it->get<std::string>();
        return true;
    }
    // Must come last in a chain: it compares the document's keys with those the earlier reads have
    // recorded, so a misspelt "filRate" is reported instead of being ignored.
    bool Unknown() {
        for (auto it = doc.begin(); it != doc.end(); ++it)
            if (!known.count(it.key())) return Fail(it.key(), "unknown key");
        return true;
    }
};

bool ReadFormat(const json& doc, const std::string& name, AdFormatSettings& f, std::string* error) {
    auto it = doc.find(name);
    if (it == doc.end()) return true;
    if (!it->is_object()) {
        if (error && error->empty()) *error = name + ": expected an object";
        return false;
    }
    // The prefix puts the format's name into messages: a banner fill rate of 1.5 gives
    // "banner.fillRate: out of range".
    Reader r{*it, name + ".", error, {}};
    return r.Number("fillRate", f.fillRate, 0, 1) && r.Number("loadLatencySeconds", f.loadLatencySeconds, 0, 3600) &&
           r.Code("loadErrorCode", f.loadErrorCode) && r.Int("failNextLoads", f.failNextLoads, -1, 1000000) &&
           r.Code("displayErrorCode", f.displayErrorCode) && r.Int("failNextDisplays", f.failNextDisplays, -1, 1000000) &&
           r.Number("revenue", f.revenue, -1, 1000) && r.String("revenuePrecision", f.revenuePrecision) &&
           r.Number("displaySeconds", f.displaySeconds, 0, 3600) && r.Unknown();
}

}  // namespace

AdFormatSettings& AdSimulatorConfig::format(AdFormat f) {
    switch (f) {
        case AdFormat::Banner: return banner;
        case AdFormat::MRec: return mrec;
        case AdFormat::Interstitial: return interstitial;
        case AdFormat::Rewarded: return rewarded;
    }
    return interstitial;
}

const AdFormatSettings& AdSimulatorConfig::format(AdFormat f) const {
    return const_cast<AdSimulatorConfig*>(this)->format(f);
}

std::optional<AdSimulatorConfig> AdSimulatorConfig::FromJson(const json& doc, const AdSimulatorConfig& base, std::string* error) {
    std::string local;
    // A null error pointer is replaced by a local string so the readers can still record a
    // failure. The text is cleared first because Fail writes only into an empty one.
    if (!error) error = &local;
    error->clear();
    if (!doc.is_object()) {
        *error = "expected an object";
        return std::nullopt;
    }
    AdSimulatorConfig c = base;
    // These keys are read further down without the Reader, so they are registered here; otherwise
    // Unknown would reject them.
    Reader r{doc, "", error, {"banner", "mrec", "interstitial", "rewarded", "networks", "rewardedOutcome"}};
    bool ok = r.String("sdkKey", c.sdkKey) && r.Number("initLatencySeconds", c.initLatencySeconds, 0, 3600) &&
              r.String("countryCode", c.countryCode) && r.Bool("online", c.online) &&
              r.String("connectivity", c.connectivity) && r.Bool("autoClose", c.autoClose) &&
              r.Number("closeEarlyAfterSeconds", c.closeEarlyAfterSeconds, 0, 3600) &&
              r.String("rewardLabel", c.rewardLabel) && r.Int("rewardAmount", c.rewardAmount, 0, 1000000000) &&
              r.Number("viewRefreshSeconds", c.viewRefreshSeconds, 1, 86400) && r.Unknown();
    if (ok && doc.contains("networks")) {
        const json& n = doc["networks"];
        std::vector<std::string> names;
        if (n.is_array())
            for (const auto& e : n)
                if (e.is_string() && !e.get<std::string>().empty()) names.push_back(e.get<std::string>());
        // Only non-empty strings were collected, so a size difference reveals a bad entry: ["A",
        // "", 3] yields one name for three entries and fails. An empty list fails as well.
        if (!n.is_array() || names.empty() || names.size() != n.size()) ok = r.Fail("networks", "expected a list of names");
        else c.networks = names;
    }
    if (ok && doc.contains("rewardedOutcome")) {
        const json& o = doc["rewardedOutcome"];
        if (o == "complete") c.rewardedOutcome = RewardedOutcome::Complete;
        else if (o == "close_early") c.rewardedOutcome = RewardedOutcome::CloseEarly;
        else ok = r.Fail("rewardedOutcome", "expected \"complete\" or \"close_early\"");
    }
    if (ok && !c.connectivity.empty() && c.connectivity != "auto" && c.connectivity != "real" && c.connectivity != "online" &&
        c.connectivity != "offline")
        ok = r.Fail("connectivity", "expected \"auto\", \"real\", \"online\" or \"offline\"");
    // An offline simulation answers the connectivity check offline too, unless told otherwise.
    if (ok && doc.contains("online") && !c.online && !doc.contains("connectivity")) c.connectivity = "offline";
    ok = ok && ReadFormat(doc, "banner", c.banner, error) && ReadFormat(doc, "mrec", c.mrec, error) &&
         ReadFormat(doc, "interstitial", c.interstitial, error) && ReadFormat(doc, "rewarded", c.rewarded, error);
    if (!ok) return std::nullopt;
    return c;
}

std::optional<AdSimulatorConfig> AdSimulatorConfig::LoadFile(const std::filesystem::path& path) {
    auto text = Files::Read(path, FileKind::Settings);
    if (!text) {
        Log::Warning("Ad settings {} cannot be read; the ad network keeps its settings", path.string());
        return std::nullopt;
    }
    json doc = json::parse(*text, nullptr, false);
    if (doc.is_discarded()) {
        Log::Warning("Ad settings {} are not valid JSON; the ad network keeps its settings", path.string());
        return std::nullopt;
    }
    std::string error;
    // Keys the file leaves out get the built-in defaults, not the values of a file loaded earlier.
    auto c = FromJson(doc, AdSimulatorConfig{}, &error);
    if (!c) Log::Warning("Ad settings {}: {}; the ad network keeps its settings", path.string(), error);
    return c;
}

}  // namespace engine
