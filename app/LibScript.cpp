/*
 * Runs a script of JSON calls against the game library, one call to a line, and answers each with
 * one line of JSON. RunFile pins the wall clock and opens the file, Run feeds its lines to
 * RunLine, and RunLine finds the op in the table that Register filled and calls its handler.
 * Handlers read their arguments through the small readers below, which throw LineError on a bad
 * one; RunLine catches it, so the next line still runs. Objects live in maps under names the
 * script picks, so a line that makes one must come before lines that look it up.
 */
#include "app/LibScript.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <regex>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/WallClock.h"
#include "engine/platform/LocalNotifications.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/library/foundation/Audio.h"
#include "game/library/foundation/Configs.h"
#include "game/library/foundation/Constants.h"
#include "game/library/foundation/DateTime.h"
#include "game/library/foundation/ExtensionMethods.h"
#include "game/library/foundation/Locale.h"
#include "game/library/foundation/Persistence.h"
#include "game/library/foundation/SaveLoadData.h"
#include "game/library/foundation/TimerFormat.h"
#include "game/library/foundation/Utils.h"
#include "game/library/foundation/XOREncryption.h"
#include "game/library/meta/ASkill.h"
#include "game/library/meta/AttributeModifiersStatics.h"
#include "game/library/meta/AttributeSet.h"
#include "game/library/meta/BigNum.h"
#include "game/library/meta/BigNumStore.h"
#include "game/library/meta/EffectAttrbuteMF.h"
#include "game/library/meta/EffectsConfig.h"
#include "game/library/meta/EffectsController.h"
#include "game/library/meta/GACHA.h"
#include "game/library/meta/GachaConfigSO.h"
#include "game/library/meta/ItemStore.h"
#include "game/library/meta/ItemStoreStatics.h"
#include "game/library/meta/LootBoxConfigSO.h"
#include "game/library/meta/LootBoxController.h"
#include "game/library/meta/QuestsConfig.h"
#include "game/library/meta/QuestsController.h"
#include "game/library/meta/SkillStatics.h"
#include "game/library/meta/SkillsConfig.h"
#include "game/library/meta/Stats.h"
#include "game/library/meta/TrophyRoad.h"
#include "game/library/meta/TrophyRoadConfig.h"
#include "game/library/meta/TrophyRoadStatics.h"
#include "game/library/ui/GameNotificationsManager.h"
#include "game/library/ui/RateUsController.h"

using namespace ZelkoTools;
using Json = nlohmann::json;

namespace {

// A wrong argument or a refused call: answered as {"ok":false}, never past the line.
struct LineError {
    // Holds the reason alone; RunLine puts the line number and the op in front of it.
    std::string why;
};
// Being noreturn, it can close a handler or reader that has to return a value, as at the end of
// time.text.
[[noreturn]] void Fail(std::string why) { throw LineError{std::move(why)}; }

// A null value counts as absent, so {"amount":null} takes the default just as {} does. The pointer
// leads into the arguments and is good only as long as they live.
const Json* Find(const Json& a, const char* k) {
    auto it = a.find(k);
    return it == a.end() || it->is_null() ? nullptr : &*it;
}
std::string Str(const Json& a, const char* k) {
    const Json* v = Find(a, k);
    if (!v) Fail(fmt::format("args.{} is missing (a text)", k));
    if (!v->is_string()) Fail(fmt::format("args.{} must be a text", k));
    return v->get<std::string>();
}
// The default covers an absent value alone; a value of the wrong type still fails in Str. IntOr
// and BoolOr keep the same rule.
std::string StrOr(const Json& a, const char* k, std::string def) { return Find(a, k) ? Str(a, k) : def; }
double Num(const Json& a, const char* k) {
    const Json* v = Find(a, k);
    if (!v) Fail(fmt::format("args.{} is missing (a number)", k));
    if (!v->is_number()) Fail(fmt::format("args.{} must be a number", k));
    double d = v->get<double>();
    if (!std::isfinite(d)) Fail(fmt::format("args.{} must be a finite number", k));
    return d;
}
// Reads through a double, so 3.0 is taken as 3 while 2.5 is refused. The 0.5 merely fills d when
// the value is no number, since get<double> would throw on a text before the clear message is
// made.
int Int(const Json& a, const char* k) {
    const Json* v = Find(a, k);
    if (!v) Fail(fmt::format("args.{} is missing (a whole number)", k));
    double d = v->is_number() ? v->get<double>() : 0.5;
    if (!v->is_number() || d != std::floor(d)) Fail(fmt::format("args.{} must be a whole number", k));
    // Checked before the cast, because converting a double outside the int range is undefined.
    if (d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max())
        Fail(fmt::format("args.{} is out of range", k));
    return int(d);
}
int IntOr(const Json& a, const char* k, int def) { return Find(a, k) ? Int(a, k) : def; }
bool BoolOr(const Json& a, const char* k, bool def) {
    const Json* v = Find(a, k);
    if (!v) return def;
    if (!v->is_boolean()) Fail(fmt::format("args.{} must be true or false", k));
    return v->get<bool>();
}
// An absent list reads as an empty one, so callers that need entries check for that themselves. A
// single entry that is not a text refuses the whole list.
std::vector<std::string> StrList(const Json& a, const char* k) {
    const Json* v = Find(a, k);
    if (!v) return {};
    if (!v->is_array()) Fail(fmt::format("args.{} must be a list of texts", k));
    std::vector<std::string> out;
    for (const auto& e : *v) {
        if (!e.is_string()) Fail(fmt::format("args.{} must be a list of texts", k));
        out.push_back(e.get<std::string>());
    }
    return out;
}

// A configuration asset given inline as JSON.
template <class T>
T Config(const Json& a, const char* k = "config") {
    const Json* v = Find(a, k);
    if (!v) Fail(fmt::format("args.{} is missing (an object)", k));
    if (!v->is_object()) Fail(fmt::format("args.{} must be an object", k));
    T c;
    // Errors from the type's own reader are turned into a LineError, so the answer names the
    // argument at fault.
    try {
        v->get_to(c);
    } catch (const std::exception& e) {
        Fail(fmt::format("args.{} cannot be read: {}", k, e.what()));
    }
    // Runs after the fields are filled, so the handlers get a config that has already been through
    // OnEnable.
    c.OnEnable();
    return c;
}

// Type and id are required; amount and max fall back to 0. Negative amounts pass here, and a
// handler that cannot take them has to refuse them itself, as items.add does.
Item ItemArg(const Json& a) { return Item(Str(a, "type"), Str(a, "id"), IntOr(a, "amount", 0), IntOr(a, "max", 0)); }

// Floats as their shortest text reads, so 0.3f answers 0.3.
double F(float f) { return std::stod(fmt::format("{}", f)); }

// An absent code is read as NONE, which is a valid choice and not an error.
Constants::ELang LangArg(const Json& a) {
    const std::string code = StrOr(a, "lang", "NONE");
    auto lang = Constants::ParseLang(code);
    if (!lang) Fail("args.lang '" + code + "' is not a language code (NONE, EN, RU, TR, ES, PT, ID, FR, JA, IT, DE, HI, ZH, KO)");
    return *lang;
}

// Save-file names stay inside the save folder: no separators, no parent steps.
std::string SafeName(const Json& a) {
    // Built once and kept, since compiling a regex is slow. The first character may not be a dot,
    // so ".x" fails the pattern; "a..b" fits it and is caught by the separate search for two dots.
    static const std::regex kName("[A-Za-z0-9_-][A-Za-z0-9_.-]{0,63}");
    std::string name = Str(a, "name");
    if (!std::regex_match(name, kName) || name.find("..") != std::string::npos)
        Fail("args.name '" + name + "' must be 1-64 letters, digits, '_', '-' or '.' (no folders)");
    return name;
}

// Without the argument the current time is used, which follows the script's pinned clock as far as
// DateTime::Now does. A given text is tried in both forms of ParseExact before it is refused.
DateTime TimeArg(const Json& a, const char* k) {
    if (!Find(a, k)) return DateTime::Now();
    std::string text = Str(a, k);
    auto t = DateTime::ParseExact(text, true);
    if (!t) t = DateTime::ParseExact(text, false);
    if (!t) Fail(fmt::format("args.{} '{}' is not MM/dd/yyyy HH:mm[:ss]", k, text));
    return *t;
}

std::string LocalText(engine::WallClock::TimePoint t) {
    std::tm tm = engine::WallClock::ToLocal(t);
    return DateTime::FromTm(tm).Format(true);
}

Json ItemsJson(const std::vector<Item>& items) { return Json(items); }

// The overloads differ only in how the map holds its objects: by Ref, by unique_ptr or by
// shared_ptr. Each hands back a borrowed pointer that the caller must not delete, and an entry
// that holds nothing is reported like an unknown name.
template <class T>
T* Lookup(std::map<std::string, engine::Ref<T>>& m, const Json& a, const char* k, const char* what) {
    const std::string id = Str(a, k);
    auto it = m.find(id);
    T* obj = it == m.end() ? nullptr : it->second.get();
    if (!obj) Fail(fmt::format("no {} named '{}' (make one first)", what, id));
    return obj;
}
template <class T>
T* Lookup(std::map<std::string, std::unique_ptr<T>>& m, const Json& a, const char* k, const char* what) {
    const std::string id = Str(a, k);
    auto it = m.find(id);
    if (it == m.end() || !it->second) Fail(fmt::format("no {} named '{}' (make one first)", what, id));
    return it->second.get();
}
template <class T>
T* Lookup(std::map<std::string, std::shared_ptr<T>>& m, const Json& a, const char* k, const char* what) {
    const std::string id = Str(a, k);
    auto it = m.find(id);
    if (it == m.end() || !it->second) Fail(fmt::format("no {} named '{}' (make one first)", what, id));
    return it->second.get();
}

// Every scripted object lives on its own game object, destroyed with the script.
std::vector<engine::Ref<engine::GameObject>> g_objects;
// Makes a new game object at each call and records it in g_objects, which is how the destructor
// finds it. A component made in another way would outlive the script.
template <class T>
T* MakeComponent(const std::string& name) {
    engine::GameObject* go = engine::GameObject::Create("LibScript " + name);
    g_objects.push_back(go);
    return go->AddComponent<T>();
}

// A game object for one call only.
struct TempObject {
    // The destructor also runs when a handler leaves through Fail, so a refused call leaves no
    // object behind. Copying is deleted because two copies would destroy the same game object
    // twice.
    engine::GameObject* go = engine::GameObject::Create("LibScript call");
    TempObject() = default;
    TempObject(const TempObject&) = delete;
    TempObject& operator=(const TempObject&) = delete;
    ~TempObject() { engine::Object::DestroyImmediate(go); }
};

// Starts from the boxes' own JSON form and adds the two counts, which are worked out anew for each
// answer.
Json LootSlots(const LootBoxController& lb) {
    Json j = lb.playerBoxes;
    j["freeSlots"] = lb.FreeSlotsAmount();
    j["opening"] = lb.OpeningBoxAmount(false);
    return j;
}

Json QuestJson(const QuestsController::QuestPtr& q) {
    return Json{{"id", q->Id()}, {"completed", q->Completed()}, {"progress", q->state.progress},
                {"completeRewardClaimed", q->state.completeRewardClaimed},
                {"claimRewardClaimed", q->state.claimRewardClaimed}};
}

// The progress share is computed for the answer and added to the road's own JSON form, so it fits
// the state at the time of the call.
Json RoadJson(const TrophyRoad& r) {
    Json j = r;
    j["normalizedProgress"] = F(TrophyRoadStatics::NormalizedProgress(r));
    return j;
}

Json AttributeJson(const Attribute& a) {
    return Json{{"id", a.id}, {"minValue", F(a.minValue)}, {"maxValue", F(a.maxValue)}, {"currentValue", F(a.currentValue)}};
}

// Runs frames of the configured step for `seconds` of game time (at most 20000 frames: longer
// waits take longer frames, so hours stay cheap).
void RunFor(double seconds) {
    // Leaving early on zero also keeps the division below from dividing by zero frames.
    if (seconds <= 0) return;
    double step = engine::Engine::config().fixedStep > 0 ? engine::Engine::config().fixedStep : 1.0 / 60.0;
    // Rounding up keeps a frame no longer than the step: 0.04 s at 1/60 is 2.4 steps, so 3 frames
    // of about 0.0133 s run. Past the cap frames grow instead: an hour would need 216000 of them
    // and gets 20000 of 0.18 s.
    double frames = std::ceil(seconds / step);
    if (frames > 20000) frames = 20000;
    const double delta = seconds / frames;
    // Has to be read before the frames run, as they move a pinned clock; the end time is this
    // moment plus the full wait.
    const auto start = engine::WallClock::UtcNow();
    for (int i = 0; i < int(frames); ++i) engine::Engine::StepWith(delta);
    // The sum of the frame times drifts from `seconds` by rounding; the clock moves by exactly that.
    if (engine::WallClock::IsSet())
        engine::WallClock::Set(start + std::chrono::duration_cast<engine::WallClock::TimePoint::duration>(
                                           std::chrono::duration<double>(seconds)));
}

}  // namespace

LibScript::LibScript() { Register(); }

LibScript::~LibScript() {
    // Roads and skills are owned by the script and not by a game object, so they are released by
    // hand, while the components made for the script still exist.
    _roads.clear();
    _skills.clear();
    // The list belongs to the file and not to one LibScript, so this destroys the components of
    // any other LibScript alive at the time. Keep to one at a time.
    for (auto& go : g_objects) engine::Object::DestroyImmediate(go.get());
    g_objects.clear();
}

// Blank lines and lines starting with # give an empty string, which Run takes as no answer. For
// other lines the checks go from the outside in, JSON, object, op, args, and the first that fails
// decides the error.
std::string LibScript::RunLine(const std::string& line, int lineNumber) {
    size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos || line[first] == '#') return {};
    // "ok" first, so a reader sees the outcome at the start of the line.
    std::string answer;
    // The line is put together by hand because a Json object sorts its keys and would write
    // "error" ahead of "ok". Passing the text through Json escapes its quotes, and the replace
    // handler keeps invalid UTF-8 from making dump throw.
    auto error = [&](const std::string& why) {
        answer = "{\"ok\":false,\"error\":" + Json(fmt::format("line {}: {}", lineNumber, why)).dump(-1, ' ', false, Json::error_handler_t::replace) + "}";
    };
    Json call;
    std::string parseError;
    try {
        call = Json::parse(line);
    } catch (const Json::exception& e) {
        parseError = e.what();
    }
    if (!parseError.empty()) {
        error("not JSON (" + parseError + ")");
    } else if (!call.is_object()) {
        error("not a JSON object");
    } else if (!call.contains("op") || !call["op"].is_string()) {
        // Testing contains first matters: the [] operator on a Json that is not const would add a
        // null "op" to the call.
        error("\"op\" is missing or not a text");
    } else if (call.contains("args") && !call["args"].is_object() && !call["args"].is_null()) {
        // A null "args" passes as if it had been left out.
        error("\"args\" must be an object");
    } else {
        const std::string op = call["op"].get<std::string>();
        auto it = _ops.find(op);
        if (it == _ops.end()) {
            error("unknown op '" + op + "' (see README: Library script)");
        } else {
            // Handlers are promised an object, empty if need be, so Find can search it without
            // checking its type.
            const Json args = call.contains("args") && call["args"].is_object() ? call["args"] : Json::object();
            try {
                // The handler's whole result is at hand before any of the answer is written, so a
                // call that fails halfway cannot leave a broken success line.
                Json result = it->second(args);
                answer = "{\"ok\":true,\"result\":" + result.dump(-1, ' ', false, Json::error_handler_t::replace) + "}";
            } catch (const LineError& e) {
                // LineError does not derive from std::exception, so without this clause a refused
                // argument would leave RunLine and end the script.
                error(op + ": " + e.why);
            } catch (const std::exception& e) {
                error(op + ": " + e.what());
            }
        }
    }
    return answer;
}

void LibScript::Run(std::istream& in, std::ostream& out) {
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        // Blank lines and comments are counted too, so the number in an error matches the one an
        // editor shows.
        ++n;
        std::string answer = RunLine(line, n);
        if (answer.empty()) continue;
        out << answer << '\n';
        // Sent line by line, so a program that reads the answers through a pipe gets each one
        // before the next call runs.
        out.flush();
    }
    // Writes out preferences changed by ops that do not save on their own.
    engine::PlayerPrefs::Save();
}

// The directory test is needed because on some platforms a stream opens a directory without
// complaint. It takes an error code, so a path that does not exist does not throw and simply fails
// to open.
bool LibScript::Readable(const std::string& path) {
    std::error_code ec;
    return !std::filesystem::is_directory(path, ec) && std::ifstream(path).good();
}

int LibScript::RunFile(const std::string& path, std::ostream& out) {
    std::ifstream in(path);
    if (!Readable(path) || !in) {
        engine::Log::Error("--lib-script '{}' cannot be read", path);
        return 2;
    }
    // Waits move the wall clock with game time only while it is pinned: pin it here.
    if (!engine::WallClock::IsSet()) engine::WallClock::Set(engine::WallClock::UtcNow());
    LibScript script;
    // Failed lines do not change the exit code: they are reported in the answers, and 0 means just
    // that the file was read.
    script.Run(in, out);
    return 0;
}

// The handlers capture this, so they work on the maps of the object that registered them and must
// not outlive it.
void LibScript::Register() {
    RegisterNumbers();
    RegisterStorage();
    RegisterPlatform();
    RegisterMeta();
    RegisterCombat();

    // Runs real frames, so components, timers and a pinned clock advance together. Skills are
    // updated by hand afterwards, in one step of the whole wait. The longest wait, 366 days, comes
    // to 20000 frames of about 1581 s, so anything driven by frames must cope with steps that
    // long.
    Add("wait", [this](const Json& a) {
        double s = Num(a, "seconds");
        if (s < 0 || s > 366.0 * 86400) Fail("args.seconds must be 0 to a year");
        RunFor(s);
        for (auto& [id, skill] : _skills)
            if (skill) skill->Update(float(s));
        return Json{{"utc", DateTime::FromTm(engine::WallClock::UtcNowTm()).Format(true)}};
    });
    // Moves the clock alone: no frame runs and no skill is updated, so things that count frame
    // time stay where they are. Use it for what is measured by date, and wait for the rest.
    Add("advance-clock", [](const Json& a) {
        double s = Num(a, "seconds");
        if (s < 0) Fail("args.seconds must be 0 or more");
        engine::WallClock::Set(engine::WallClock::UtcNow() +
                               std::chrono::duration_cast<engine::WallClock::TimePoint::duration>(std::chrono::duration<double>(s)));
        return Json{{"utc", DateTime::FromTm(engine::WallClock::UtcNowTm()).Format(true)}};
    });
    Add("clock.now", [](const Json&) {
        return Json{{"utc", DateTime::FromTm(engine::WallClock::UtcNowTm()).Format(true)}, {"local", DateTime::Now().Format(true)}};
    });
}

void LibScript::RegisterNumbers() {
    // The sign is taken off before the text is made and put back after, so the formatter gets
    // digits alone: "-1500" goes in as "1500".
    Add("bignum.text", [](const Json& a) {
        std::string value = Str(a, "value");
        mpz_class n;
        if (value.empty() || n.set_str(value, 10) != 0) Fail("args.value '" + value + "' is not a whole number");
        const bool negative = n < 0;
        std::string digits = mpz_class(abs(n)).get_str();
        return Json((negative ? "-" : "") + ExtensionMethods::GetBigNumWithPrefix(digits, BoolOr(a, "space", false)));
    });
    // The value comes as text, so its size is not bound by what a JSON number can hold; the
    // coefficient is an ordinary number.
    Add("bignum.coef", [](const Json& a) {
        std::string value = Str(a, "value");
        BigNum n;
        if (value.empty() || n.amount.set_str(value, 10) != 0) Fail("args.value '" + value + "' is not a whole number");
        n.ApplyCoef(Num(a, "coef"));
        return Json(n.AmountText());
    });
    // Takes the amount as a text or as a JSON integer. An integer too big for 64 bits is parsed as
    // a floating number, so it is no longer an integer here and is refused; amounts like
    // 100000000000000000000 have to be quoted.
    auto storeNum = [](const Json& a) {
        std::string amount = a.contains("amount") && a["amount"].is_number_integer() ? a["amount"].dump() : Str(a, "amount");
        BigNum n(Str(a, "id"), 0);
        if (amount.empty() || n.amount.set_str(amount, 10) != 0) Fail("args.amount '" + amount + "' is not a whole number");
        return n;
    };
    // The store is made on first use, which the other big-number ops do not do. The answer is the
    // total now held and not the amount added.
    Add("bignum.add", [this, storeNum](const Json& a) {
        auto& store = _bigNumStores[Str(a, "store")];
        if (!store) store = std::make_shared<BigNumStore>();
        BigNum n = storeNum(a);
        if (!store->Add(n)) Fail("the store refused " + n.ToString());
        return Json(store->Get(n.id).AmountText());
    });
    Add("bignum.remove", [this, storeNum](const Json& a) {
        BigNumStore* store = Lookup(_bigNumStores, a, "store", "big-number store");
        // The amount held is compared before anything is taken, so with 100 in the store a request
        // for 150 changes nothing. An id the store does not hold skips this test and is left to
        // Remove to refuse.
        BigNum n = storeNum(a);
        // The store itself would go below zero; money never does.
        if (store->Data.count(n.id) && store->Get(n.id).amount < n.amount)
            Fail("the store holds only " + store->Get(n.id).AmountText() + " of " + n.id);
        // A negative removal would pass the test above, as 100 is not less than -5, and needs its
        // own refusal.
        if (n.amount < 0) Fail("args.amount must be 0 or more");
        if (!store->Remove(n)) Fail("the store cannot remove " + n.AmountText() + " of " + n.id);
        return Json(store->Get(n.id).AmountText());
    });
    Add("bignum.get", [this](const Json& a) {
        BigNumStore* store = Lookup(_bigNumStores, a, "store", "big-number store");
        return Json(store->Get(Str(a, "id")).AmountText());
    });

    // The bound applies to both signs, so negative times are passed on to the formatters. An
    // unknown format fails after the list of known ones has been tried.
    Add("time.text", [](const Json& a) {
        double s = Num(a, "seconds");
        if (std::fabs(s) > 1e12) Fail("args.seconds is out of range");
        std::string format = StrOr(a, "format", "short");
        if (format == "short") return Json(TimerFormat::ShortTime(s));
        if (format == "long") return Json(TimerFormat::LongTime(s));
        if (format == "one-digit") return Json(TimerFormat::OneDigitTime(s));
        if (format == "zeroes-free") return Json(TimerFormat::ShortTime_ZeroesFree(s));
        if (format == "plain") return Json(TimerFormat::TimeWithoutLocale(s));
        Fail("args.format '" + format + "' is not short, long, one-digit, zeroes-free or plain");
    });
    // The bound keeps the count small enough: 1e12 s is 1e15 ms, which fits in 64 bits.
    Add("time.ms", [](const Json& a) {
        double s = Num(a, "seconds");
        if (std::fabs(s) > 1e12) Fail("args.seconds is out of range");
        return Json(TimerFormat::FromSeconds(s).count());
    });
    // The order of the texts carries their meaning. They are handed to TimerFormat and not kept in
    // the script, so they do not go away with it.
    Add("time.postfixes", [](const Json& a) {
        auto ids = StrList(a, "ids");
        if (ids.size() < 4) Fail("args.ids must hold 4 texts (day, hour, minute, second)");
        TimerFormat::SetTimePostfixes(ids);
        return Json(TimerFormat::TimeIds());
    });
    Add("percent", [](const Json& a) { return Json(ExtensionMethods::ToPercent(Num(a, "value"), BoolOr(a, "symbol", true))); });
    // Both ranges are read by the same helper, which insists on exactly two numbers. A source
    // range without width, such as [3, 3], is refused because it gives no scale to map by; a
    // reversed one such as [10, 0] is let through.
    Add("remap", [](const Json& a) {
        auto pair = [&](const char* k) {
            const Json* v = Find(a, k);
            if (!v || !v->is_array() || v->size() != 2 || !(*v)[0].is_number() || !(*v)[1].is_number())
                Fail(fmt::format("args.{} must be [a, b]", k));
            return engine::Vector2((*v)[0].get<float>(), (*v)[1].get<float>());
        };
        engine::Vector2 from = pair("from"), to = pair("to");
        if (from.x == from.y) Fail("args.from must be a range of some width");
        return Json(F(Utils::Remap(float(Num(a, "value")), from, to, BoolOr(a, "clamp", false))));
    });
    Add("in-range", [](const Json& a) {
        return Json(Utils::InRange(float(Num(a, "value")), float(Num(a, "min")), float(Num(a, "max"))));
    });
}

void LibScript::RegisterStorage() {
    Add("xor.encrypt", [](const Json& a) { return Json(XOREncryption::Encrypt(Str(a, "value"), Str(a, "key"))); });
    // An unusable value gives an error and not an empty text, so a script can tell it from a value
    // that decrypts to nothing.
    Add("xor.decrypt", [](const Json& a) {
        auto plain = XOREncryption::TryDecrypt(Str(a, "value"), Str(a, "key"));
        if (!plain) Fail("the value is not Base64 text");
        return Json(*plain);
    });
    // Shared by both prefs ops, so they refuse an empty key alike.
    auto key = [](const Json& a) {
        std::string k = Str(a, "key");
        if (k.empty()) Fail("args.key must not be empty");
        return k;
    };
    // The answer is read back from the preferences under the key with its postfix, so it shows the
    // text as stored and not the value that came in. A null value counts as missing and cannot be
    // saved.
    Add("prefs.save-encrypted", [key](const Json& a) {
        std::string k = key(a);
        const Json* v = Find(a, "value");
        if (!v) Fail("args.value is missing");
        Persistence::SaveEncrypted<Json>(k, *v);
        engine::PlayerPrefs::Save();
        return Json{{"stored", engine::PlayerPrefs::GetString(k + Persistence::ENCRYPTED_POSTFIX, "")}};
    });
    // The default may be any kind of JSON value; with none given it is null.
    Add("prefs.get-encrypted", [key](const Json& a) {
        std::string k = key(a);
        Json def = a.contains("default") ? a["default"] : Json();
        return Persistence::GetEncrypted<Json>(k, def);
    });
    // The list in the answer is loaded from storage again after the visit is added, so it shows
    // what was kept.
    Add("visits.add", [](const Json& a) {
        Persistence::AddVisitedTime(TimeArg(a, "time"));
        return Json{{"visitedTimes", Persistence::GetEncrypted<Persistence::VisitedTimesWrapper>(Persistence::VISITED_TIME_KEY, {}).visitedTimes},
                    {"mostVisited", Persistence::GetMostVisitedTime()}};
    });
    Add("visits.most", [](const Json&) { return Json(Persistence::GetMostVisitedTime()); });

    Add("save.write", [](const Json& a) {
        std::string name = SafeName(a);
        const Json* v = Find(a, "value");
        if (!v) Fail("args.value is missing");
        std::string format = StrOr(a, "format", "json");
        // The folder is joined straight to the name below, so it has to end with a separator.
        const std::string& dir = SaveLoadData::SaveConfigPath();
        bool ok = false;
        // The name is passed without an ending; save.read looks for .json or .bytes after the
        // format, so a file must be read in the format it was written in.
        if (format == "json")
            ok = SaveLoadData::SaveAsJSON(*v, dir, name);
        else if (format == "binary")
            ok = SaveLoadData::SaveBytesToFile(name, dir, SaveLoadData::ToByteArray(*v), ".bytes");
        else
            Fail("args.format '" + format + "' is not json or binary");
        if (!ok) Fail("the file could not be written in " + dir);
        return Json{{"file", dir + name + (format == "json" ? ".json" : ".bytes")}};
    });
    Add("save.read", [](const Json& a) {
        std::string name = SafeName(a);
        std::string format = StrOr(a, "format", "json");
        const std::string& dir = SaveLoadData::SaveConfigPath();
        if (format == "json") {
            auto text = SaveLoadData::LoadTextFile(dir + name + ".json");
            if (!text) Fail("no file " + name + ".json in the save folder");
            // Parsed without exceptions, so a damaged file is reported by name and not with the
            // parser's own message.
            Json j = Json::parse(*text, nullptr, false);
            if (j.is_discarded()) Fail(name + ".json is not JSON");
            return j;
        }
        if (format != "binary") Fail("args.format '" + format + "' is not json or binary");
        auto v = SaveLoadData::LoadObjectFromFile<Json>(dir + name + ".bytes");
        if (!v) Fail("no readable saved object " + name + ".bytes in the save folder");
        return *v;
    });

    // The locale component is made once and used again by later calls. The flag is shared with the
    // callback, so an answer that comes after the wait was given up still writes to memory that
    // exists. Frames are run until the callback answers, at most 600, which is 10 s at 60 frames a
    // second.
    Add("locale.init", [this](const Json& a) {
        Constants::ELang lang = LangArg(a);
        if (!_locale) _locale = MakeComponent<Locale>("Locale");
        auto done = std::make_shared<std::optional<bool>>();
        _locale->Init([done](bool loaded) { *done = loaded; }, lang);
        for (int i = 0; i < 600 && !*done; ++i) engine::Engine::Step();
        if (!*done) Fail("the language did not load within 600 frames");
        return Json{{"loaded", **done}, {"language", Constants::LangName(_locale->CurrentLanguage)}};
    });
    // The language is read back from the component after three frames and not echoed from the
    // argument, so the answer shows what is really in force.
    Add("locale.change", [this](const Json& a) {
        Constants::ELang lang = LangArg(a);
        if (!_locale) Fail("run locale.init first");
        _locale->ChangeLanguage(lang);
        for (int i = 0; i < 3; ++i) engine::Engine::Step();
        return Json{{"language", Constants::LangName(_locale->CurrentLanguage)}};
    });
    Add("locale.text", [](const Json& a) { return Json(Locale::GetText(Str(a, "sid"))); });
}

void LibScript::RegisterPlatform() {
    Add("sound.id", [](const Json& a) { return Json(Audio::SoundIdOf(Str(a, "clip"))); });
    // A volume is stored only when given, so a call without arguments just reads the settings. The
    // answer comes from Audio after the change.
    Add("sound.volume", [](const Json& a) {
        auto volume = [&](const char* k) {
            double v = Num(a, k);
            if (v < 0 || v > 1) Fail(fmt::format("args.{} must be 0 to 1", k));
            return float(v);
        };
        if (Find(a, "sfx")) Audio::StoreSFXVolume(volume("sfx"));
        if (Find(a, "music")) Audio::StoreBGMusicVolume(volume("music"));
        return Json{{"sfx", F(Audio::SFXVolume())},
                    {"music", F(Audio::BGMusicVolume())},
                    {"muted", Audio::IsMuted()},
                    {"musicMuted", Audio::IsMusicMuted()}};
    });

    Add("notify.init", [this](const Json& a) {
        if (_notifications) Fail("the notifications are already initialised");
        _notifications = MakeComponent<GameNotificationsManager>("Notifications");
        std::vector<std::string> texts = StrList(a, "texts");
        // Either no texts or the full set: a partial list is refused, and an empty one is passed
        // on as null.
        if (!texts.empty() && texts.size() != size_t(GameNotificationsManager::kTextCount))
            Fail(fmt::format("args.texts must hold {} texts (title and body of each reminder)", GameNotificationsManager::kTextCount));
        _notifications->Initialize(StrOr(a, "channel", ""), texts.empty() ? nullptr : &texts);
        for (int i = 0; i < 5; ++i) engine::Engine::Step();  // the permission answer
        return Json{{"initialized", _notifications->Initialized}, {"channel", _notifications->m_channelID}};
    });
    // Calls the focus handler directly, as the platform would, runs one frame and answers how many
    // notifications are then scheduled.
    Add("notify.focus", [this](const Json& a) {
        if (!_notifications) Fail("run notify.init first");
        const Json* f = Find(a, "focused");
        if (!f || !f->is_boolean()) Fail("args.focused must be true or false");
        _notifications->OnApplicationFocus(f->get<bool>());
        engine::Engine::Step();
        return Json(int(engine::LocalNotifications::Scheduled().size()));
    });
    // Lists what the platform layer holds, with the delivery time turned into local time for
    // reading.
    Add("notify.scheduled", [](const Json&) {
        Json list = Json::array();
        for (const auto& n : engine::LocalNotifications::Scheduled())
            list.push_back({{"id", n.id}, {"title", n.title}, {"body", n.body}, {"channel", n.channelId},
                            {"badge", n.badgeNumber}, {"local", LocalText(n.deliveryTime)}});
        return list;
    });

    // The rate-us decision and the player's answers, without the panel.
    auto rateUs = [this](const Json& a) {
        // Both rateus ops share this controller, made on first use. A delay given once stays in
        // it, so later calls without one keep using it.
        if (!_rateUs) _rateUs = MakeComponent<RateUsController>("RateUs");
        if (Find(a, "delay")) {
            double d = Num(a, "delay");
            if (d < 0) Fail("args.delay must be 0 or more seconds");
            _rateUs->RateUsDelaySec = float(d);
        }
        return _rateUs.get();
    };
    // wouldShow follows from the result: 0 shows at once, -1 shows only after the delay has
    // elapsed, and another value such as 1 never shows, however long the wait.
    auto rateState = [](RateUsController* r) {
        int result = r->GetRateUsResult();
        bool elapsed = r->IsRateUsDelayElapsed();
        return Json{{"result", result},
                    {"delayElapsed", elapsed},
                    {"wouldShow", result == 0 || (result == -1 && elapsed)},
                    {"lastShow", Persistence::GetEncrypted<std::string>(RateUsController::RateUsLastShow, "")}};
    };
    Add("rateus.state", [rateUs, rateState](const Json& a) { return rateState(rateUs(a)); });
    // Calls the click handlers directly and answers with the state after them, so a script sees at
    // once what the answer did to the next decision. An unknown answer fails before a frame has
    // run.
    Add("rateus.answer", [rateUs, rateState](const Json& a) {
        RateUsController* r = rateUs(a);
        std::string answer = Str(a, "answer");
        if (answer == "yes")
            r->OnYesClick();
        else if (answer == "no")
            r->OnNoClick();
        else if (answer == "close")
            r->OnCloseClick();
        else
            Fail("args.answer '" + answer + "' is not yes, no or close");
        for (int i = 0; i < 3; ++i) engine::Engine::Step();  // the review flow answers over frames
        return rateState(r);
    });
}

void LibScript::RegisterMeta() {
    // Makes the store on first use and returns a shared pointer to it. Ops that take from a store
    // or read it go through Lookup instead, so a mistyped name there is an error and not an empty
    // store.
    auto store = [this](const Json& a, const char* k = "store") {
        auto& s = _itemStores[Str(a, k)];
        if (!s) s = std::make_shared<ItemStore>();
        return s;
    };
    Add("items.add", [store](const Json& a) {
        auto s = store(a);
        Item item = ItemArg(a);
        // Ruling out negatives also keeps the subtraction in the next check from overflowing.
        if (item.amount < 0) Fail("args.amount must be 0 or more (use items.remove)");
        // The store adds without a bound check; a sum past the int range would be undefined.
        if (auto held = s->GetCopy(item.type, item.id); held && held->amount > std::numeric_limits<int>::max() - item.amount)
            Fail("the stored amount would pass " + std::to_string(std::numeric_limits<int>::max()));
        s->Add(item, BoolOr(a, "clamp", true));
        auto stored = s->GetCopy(item.type, item.id);
        return stored ? Json(*stored) : Json();
    });
    // The answer is the stack that remains, or null once the store has none. With removeIfZero set
    // to false the store is asked to keep an emptied stack.
    Add("items.remove", [this](const Json& a) {
        ItemStore* s = Lookup(_itemStores, a, "store", "item store");
        Item item = ItemArg(a);
        if (!s->Remove(item, BoolOr(a, "removeIfZero", true))) Fail("the store does not hold " + item.ToString());
        auto stored = s->GetCopy(item.type, item.id);
        return stored ? Json(*stored) : Json();
    });
    // The arguments pick the form of the answer: the whole store without a type, the amount held
    // of a type without an id, and the single item, or null, with both.
    Add("items.get", [this](const Json& a) {
        ItemStore* s = Lookup(_itemStores, a, "store", "item store");
        if (!Find(a, "type")) return Json(*s);
        if (!Find(a, "id")) return Json(s->ItemsAmount(Str(a, "type")));
        auto stored = s->GetCopy(Str(a, "type"), Str(a, "id"));
        return stored ? Json(*stored) : Json();
    });
    Add("items.has", [this](const Json& a) { return Json(Lookup(_itemStores, a, "store", "item store")->Has(ItemArg(a))); });
    Add("items.capacity", [this](const Json& a) {
        return Json(Lookup(_itemStores, a, "store", "item store")->CapacityForTheItem(Str(a, "type"), Str(a, "id")));
    });
    // The source has to exist, while the target is made if needed. The presence of "capacity"
    // selects the overload that takes a limit. The totals in the answer count the whole type and
    // not just the item moved.
    Add("items.move", [this, store](const Json& a) {
        ItemStore* from = Lookup(_itemStores, a, "from", "item store");
        auto to = store(a, "to");
        Item item = ItemArg(a);
        bool ok = Find(a, "capacity") ? ItemStoreStatics::MoveItemTo(from, Int(a, "capacity"), to.get(), &item)
                                      : ItemStoreStatics::MoveItemTo(from, to.get(), &item);
        if (!ok) Fail("nothing moved of " + item.TypeIDPair());
        return Json{{"from", from->ItemsAmount(item.type)}, {"to", to->ItemsAmount(item.type)}};
    });

    // The name is the script's handle, while "key" tells the component where its data is saved.
    // Taking a name twice is refused, as the first component would live on without a way to reach
    // it.
    Add("stats.begin", [this](const Json& a) {
        std::string id = Str(a, "stats");
        if (_stats.count(id) && _stats[id]) Fail("stats '" + id + "' exist already");
        Stats* s = MakeComponent<Stats>("Stats " + id);
        s->BeginPlay(StrOr(a, "key", Stats::DEFAULT_SAVE_KEY));
        _stats[id] = s;
        return Json(*s->data);
    });
    Add("stats.set", [this](const Json& a) {
        Stats* s = Lookup(_stats, a, "stats", "stats");
        std::string name = Str(a, "name");
        const Json* v = Find(a, "value");
        if (!v) Fail("args.value is missing");
        // Without a kind the form of the value decides: "5" is a string, 5 an int, 5.0 and 5.5
        // floats. A time is written as a text too, so it has to be asked for with its kind.
        std::string kind = StrOr(a, "kind", v->is_string() ? "string" : v->is_number_integer() ? "int" : "float");
        Json result;
        if (kind == "int")
            result = s->Set_INT(name, Int(a, "value"));
        else if (kind == "float")
            result = F(s->Set_FLOAT(name, float(Num(a, "value"))));
        else if (kind == "string")
            result = s->Set_STRING(name, Str(a, "value"));
        else if (kind == "time")
            result = s->Set_DT(name, TimeArg(a, "value")).Format(true);
        else
            Fail("args.kind '" + kind + "' is not int, float, string or time");
        // Saving is the default; a script that sets many values can pass false and save with the
        // last one.
        if (BoolOr(a, "save", true)) s->Save();
        return result;
    });
    Add("stats.get", [this](const Json& a) {
        Stats* s = Lookup(_stats, a, "stats", "stats");
        // There is no value here to judge the kind by, so it is float unless named.
        std::string name = Str(a, "name"), kind = StrOr(a, "kind", "float");
        if (kind == "int") return Json(s->Get_INT(name));
        if (kind == "float") return Json(F(s->Get_FLOAT(name)));
        if (kind == "string") return Json(s->Get_STR(name));
        if (kind == "time") return Json(s->Get_DT(name).Format(true));
        Fail("args.kind '" + kind + "' is not int, float, string or time");
    });

    // The controller is given the very stores the items ops work on, not copies, and they are made
    // here if the script has not used them yet. Rewards go to a store called "rewards" unless
    // another is named.
    Add("quests.begin", [this](const Json& a) {
        std::string id = Str(a, "quests");
        if (_quests.count(id) && _quests[id]) Fail("quests '" + id + "' exist already");
        auto config = std::make_shared<const QuestsConfig>(Config<QuestsConfig>(a));
        std::vector<std::shared_ptr<ItemStore>> stores;
        for (const auto& name : StrList(a, "stores")) {
            auto& s = _itemStores[name];
            if (!s) s = std::make_shared<ItemStore>();
            stores.push_back(s);
        }
        if (stores.empty()) Fail("args.stores must name at least one item store");
        auto& reward = _itemStores[StrOr(a, "rewardStore", "rewards")];
        if (!reward) reward = std::make_shared<ItemStore>();
        QuestsController* q = MakeComponent<QuestsController>("Quests " + id);
        // The loaded data is a local and its pointer is good only during BeginPlay. With "load"
        // false a null is passed and the saved progress is left out.
        QuestsSaveData saved = QuestsController::LoadSaveData();
        q->BeginPlay(config, stores, reward, BoolOr(a, "load", true) ? &saved : nullptr);
        _quests[id] = q;
        return Json(int(q->AllQuests().size()));
    });
    Add("quests.list", [this](const Json& a) {
        QuestsController* q = Lookup(_quests, a, "quests", "quests");
        Json active = Json::array(), done = Json::array();
        for (const auto& e : q->AllQuests()) active.push_back(QuestJson(e));
        for (const auto& e : q->m_completedQuests) done.push_back(QuestJson(e));
        return Json{{"active", active}, {"completed", done}};
    });
    // The state is saved right after the claim, so a reward that was taken stays taken if the
    // script stops here.
    Add("quests.claim", [this](const Json& a) {
        QuestsController* q = Lookup(_quests, a, "quests", "quests");
        auto reward = q->ClaimReward(Str(a, "quest"));
        if (!reward) Fail("quest '" + Str(a, "quest") + "' is not completed or its reward was taken");
        q->Save();
        return ItemsJson(*reward);
    });

    Add("lootbox.begin", [this](const Json& a) {
        std::string id = Str(a, "boxes");
        if (_lootBoxes.count(id) && _lootBoxes[id]) Fail("loot boxes '" + id + "' exist already");
        auto config = std::make_shared<const LootBoxConfigSO>(Config<LootBoxConfigSO>(a));
        LootBoxController* lb = MakeComponent<LootBoxController>("LootBoxes " + id);
        lb->data = config;
        // The map and the subscriber share one list. Subscribing comes before BeginPlay, so a box
        // that opens during the start is recorded as well.
        auto rewards = _lootRewards[id] = std::make_shared<Json>(Json::array());
        lb->e_onLootBoxOpenReward.Subscribe([rewards](LootBoxData box, int, std::vector<Item> items) {
            rewards->push_back({{"box", box.id}, {"rewards", items}});
        });
        lb->BeginPlay();
        lb->ToggleTickCoroutine(true);
        _lootBoxes[id] = lb;
        return LootSlots(*lb);
    });
    Add("lootbox.add", [this](const Json& a) {
        LootBoxController* lb = Lookup(_lootBoxes, a, "boxes", "loot boxes");
        int slot = lb->AddBox(Str(a, "box"));
        if (slot < 0) Fail("no slot for box '" + Str(a, "box") + "' (unknown box or every slot taken)");
        return Json(slot);
    });
    // Range and emptiness are checked before the slot is used, since the index comes straight from
    // the script. The bound on speedUp is 316224000 s, which still fits an int.
    Add("lootbox.action", [this](const Json& a) {
        LootBoxController* lb = Lookup(_lootBoxes, a, "boxes", "loot boxes");
        int slot = Int(a, "slot");
        if (slot < 0 || size_t(slot) >= lb->playerBoxes.slots.size()) Fail(fmt::format("no slot {}", slot));
        if (!lb->playerBoxes.slots[size_t(slot)]) Fail(fmt::format("slot {} is empty", slot));
        int speedUp = IntOr(a, "speedUp", 0);
        if (speedUp < 0 || speedUp > 10 * 366 * 86400) Fail("args.speedUp must be 0 to ten years of seconds");
        auto& rewards = *_lootRewards[Str(a, "boxes")];
        // Emptied in place and not replaced by a new list, because the subscriber holds this very
        // object. After the action it contains just what was opened since, which becomes "opened".
        rewards = Json::array();
        lb->BoxAction(slot, speedUp);
        Json j = LootSlots(*lb);
        j["opened"] = rewards;
        return j;
    });
    // Refreshing is limited to slots that hold a box in the OPENING state; empty slots are skipped
    // by the null test.
    Add("lootbox.slots", [this](const Json& a) {
        LootBoxController* lb = Lookup(_lootBoxes, a, "boxes", "loot boxes");
        // As of now, not of the timer's last once-a-second refresh.
        for (auto& slot : lb->playerBoxes.slots)
            if (slot && slot->state == LootBoxData::EState::OPENING) lb->RefreshTimer(*slot);
        return LootSlots(*lb);
    });

    // Works on a component made for this call alone, so nothing carries over between calls. The
    // config is declared before the holder and so is destroyed after it, which keeps it alive as
    // long as the component. "multibox" wins over "box", and "amount" applies to the latter only.
    Add("gacha.open", [](const Json& a) {
        GachaConfigSO config = Config<GachaConfigSO>(a);
        TempObject holder;
        GACHA* g = holder.go->AddComponent<GACHA>();
        g->Init(config);
        Json result;
        if (Find(a, "multibox")) {
            result = ItemsJson(g->OpenMultiBox(Str(a, "multibox")));
        } else {
            int amount = IntOr(a, "amount", 1);
            if (amount < 1 || amount > 10000) Fail("args.amount must be 1 to 10000");
            auto items = g->OpenBox(Str(a, "box"), amount);
            if (!items) Fail("no box '" + Str(a, "box") + "' in the config");
            result = ItemsJson(*items);
        }
        return result;
    });
    // Takes the same config and box as gacha.open but asks for the possible rewards and opens
    // nothing.
    Add("gacha.possible", [](const Json& a) {
        GachaConfigSO config = Config<GachaConfigSO>(a);
        TempObject holder;
        GACHA* g = holder.go->AddComponent<GACHA>();
        g->Init(config);
        auto items = g->GetPossibleReward(Str(a, "box"));
        if (!items) Fail("no box '" + Str(a, "box") + "' in the config");
        return ItemsJson(*items);
    });

    // A road of the same name is replaced, where stats and quests refuse a second one. "load"
    // false starts from the config and not from the saved state.
    Add("trophy.begin", [this](const Json& a) {
        std::string id = Str(a, "road");
        auto config = std::make_shared<const TrophyRoadConfig>(Config<TrophyRoadConfig>(a));
        if (config->saveKey.empty()) Fail("args.config.saveKey must name where the road is saved");
        auto road = BoolOr(a, "load", true) ? TrophyRoadStatics::Load(config) : TrophyRoadStatics::New(config);
        if (!road) Fail("the road could not be made from this config");
        // Built before the move, which leaves the local pointer empty.
        Json j = RoadJson(*road);
        _roads[id] = std::move(road);
        return j;
    });
    Add("trophy.progress", [this](const Json& a) {
        TrophyRoad* r = Lookup(_roads, a, "road", "trophy road");
        // "set" wins when both are given; without it "delta" is required. Either way the call
        // returns the levels gained, which the answer adds to the road.
        int gained = Find(a, "set") ? r->SetProgress(Int(a, "set")) : r->UpdateProgress(Int(a, "delta"));
        Json j = RoadJson(*r);
        j["levelsGained"] = gained;
        return j;
    });
    Add("trophy.claim", [this](const Json& a) {
        TrophyRoad* r = Lookup(_roads, a, "road", "trophy road");
        std::optional<Item> reward;
        int level = Int(a, "level");
        // Both the return value and the filled reward are needed, so the dereference below cannot
        // meet an empty one.
        if (!r->ClaimReward(level, reward) || !reward) Fail(fmt::format("level {} has no reward waiting", level));
        return Json(*reward);
    });
    Add("trophy.state", [this](const Json& a) {
        TrophyRoad* r = Lookup(_roads, a, "road", "trophy road");
        Json j = RoadJson(*r);
        j["unclaimedRewards"] = r->GetUnclaimedRewards();
        return j;
    });
}

void LibScript::RegisterCombat() {
    // Entries are read and checked in full before the set is touched, so one bad entry changes
    // nothing. A name that is already known has the attributes added to its set instead of getting
    // a new one.
    Add("attr.new", [this](const Json& a) {
        std::string id = Str(a, "set");
        const Json* list = Find(a, "attributes");
        if (!list || !list->is_array()) Fail("args.attributes must be a list of {id, minValue, maxValue, currentValue}");
        std::vector<Attribute> attrs;
        for (const auto& e : *list) {
            if (!e.is_object()) Fail("args.attributes must be a list of objects");
            Attribute at = e.get<Attribute>();
            if (!at.IsValid()) Fail("an attribute needs an id other than 0");
            attrs.push_back(at);
        }
        AttributeSet* set = _attributeSets.count(id) ? _attributeSets[id].get() : nullptr;
        if (!set) set = MakeComponent<AttributeSet>("Attributes " + id);
        set->AddAttributes(attrs);
        _attributeSets[id] = set;
        Json j = Json::array();
        for (const auto& [k, at] : set->Attributes()) j.push_back(AttributeJson(at));
        return j;
    });
    // The checks separate a text that cannot be read, an attribute the set does not have and a
    // modifier the set turns down, so the error tells which it was. The answer is the attribute
    // after the change.
    Add("attr.apply", [this](const Json& a) {
        AttributeSet* set = Lookup(_attributeSets, a, "set", "attribute set");
        std::string text = Str(a, "modifier");
        AttributeModifier mf = EffectAttrbuteMF::ParsePayload(text);
        if (!AttributeModifiersStatics::IsValid(mf)) Fail("args.modifier '" + text + "' is not id|ADD/MULTIPLY/SET|value[|FLAG,FLAG]");
        if (!set->HasAttribute(mf.attribute)) Fail(fmt::format("the set has no attribute {}", mf.attribute));
        if (!set->ApplyAttributeModifier(mf)) Fail("the modifier was refused");
        return AttributeJson(set->GetAttribute(mf.attribute));
    });
    Add("attr.get", [this](const Json& a) {
        AttributeSet* set = Lookup(_attributeSets, a, "set", "attribute set");
        if (Find(a, "attribute")) {
            int at = Int(a, "attribute");
            if (!set->HasAttribute(at)) Fail(fmt::format("the set has no attribute {}", at));
            return AttributeJson(set->GetAttribute(at));
        }
        Json j = Json::array();
        for (const auto& [k, at] : set->Attributes()) j.push_back(AttributeJson(at));
        return j;
    });

    // The attribute sets must have been made with attr.new; their order is the one in "sets". The
    // controller gets plain pointers to them, which stay owned by their game objects.
    Add("effects.begin", [this](const Json& a) {
        std::string id = Str(a, "effects");
        if (_effects.count(id) && _effects[id]) Fail("effects '" + id + "' exist already");
        auto config = std::make_shared<const EffectsConfig>(Config<EffectsConfig>(a));
        std::vector<AttributeSet*> sets;
        for (const auto& name : StrList(a, "sets")) {
            // Lookup reads names from an arguments object, so each name is wrapped in one.
            Json one{{"set", name}};
            sets.push_back(Lookup(_attributeSets, one, "set", "attribute set"));
        }
        Configs::I();  // effects are made only while the configuration holder exists
        EffectsController* c = MakeComponent<EffectsController>("Effects " + id);
        c->BeginPlay(config, sets);
        _effects[id] = c;
        return Json(int(sets.size()));
    });
    auto effectsJson = [](EffectsController* c) {
        Json j = Json::array();
        for (const auto& e : c->ActiveEffects())
            j.push_back({{"id", e->Id()}, {"remained", F(e->RemainedDuration)}});
        return j;
    };
    Add("effects.activate", [this, effectsJson](const Json& a) {
        EffectsController* c = Lookup(_effects, a, "effects", "effects");
        std::string effect = Str(a, "effect");
        // Looked up beforehand, because the activation below gives no result that could be turned
        // into an error.
        if (!c->Config() || !c->Config()->Get(effect)) Fail("no effect '" + effect + "' in the config");
        c->ActivateEffect(nullptr, effect);
        c->Tick(0);  // additions take effect at the next tick
        return effectsJson(c);
    });
    // An id that is not active is no error: the list is simply answered as it stands. The tick of
    // 0 lets the controller work through its changes without passing time.
    Add("effects.remove", [this, effectsJson](const Json& a) {
        EffectsController* c = Lookup(_effects, a, "effects", "effects");
        c->RemoveEffectById(Str(a, "effect"));
        c->Tick(0);
        return effectsJson(c);
    });
    Add("effects.list", [this, effectsJson](const Json& a) { return effectsJson(Lookup(_effects, a, "effects", "effects")); });

    // "skill" is the script's handle and "id" the entry in the config. An earlier skill under the
    // same handle is replaced. The config is a local, so the pointer to it is good only during
    // this call.
    Add("skill.new", [this](const Json& a) {
        std::string id = Str(a, "skill");
        SkillsConfig config = Config<SkillsConfig>(a);
        std::string def = Str(a, "id");
        if (!config.GetData(def)) Fail("no skill '" + def + "' in the config");
        Configs::I();
        auto skill = SkillStatics::GetSkillImplementation(def, &config);
        if (!skill) Fail("the skill could not be made");
        Json j = skill->data;
        _skills[id] = std::move(skill);
        return j;
    });
    // The cooldown is checked here before the skill is used; among the ops, wait is the one that
    // lowers it. Allies and enemies are optional, but a name that is given has to exist. Each gets
    // a tick of 0, so new effects show in effects.list at once.
    Add("skill.use", [this](const Json& a) {
        ASkill* s = Lookup(_skills, a, "skill", "skill");
        if (s->RemainedCooldown > 0) Fail(fmt::format("the skill cools down for {} s more", F(s->RemainedCooldown)));
        EffectsController* allies = Find(a, "allies") ? Lookup(_effects, a, "allies", "effects") : nullptr;
        EffectsController* enemies = Find(a, "enemies") ? Lookup(_effects, a, "enemies", "effects") : nullptr;
        s->Use(nullptr, allies, enemies);
        if (allies) allies->Tick(0);
        if (enemies) enemies->Tick(0);
        return Json{{"cooldown", F(s->RemainedCooldown)}};
    });
    // Values below zero are answered as 0, so a skill that is long ready reads the same as one
    // that has just become so.
    Add("skill.state", [this](const Json& a) {
        ASkill* s = Lookup(_skills, a, "skill", "skill");
        return Json{{"cooldown", F(std::max(0.0f, s->RemainedCooldown))}, {"percent", F(std::max(0.0f, s->CooldownRemainedPercent()))}};
    });
}
