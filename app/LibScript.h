#pragma once
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Ref.h"

namespace ZelkoTools {
class ASkill;
class AttributeSet;
class BigNumStore;
class EffectsController;
class GameNotificationsManager;
class ItemStore;
class Locale;
class LootBoxController;
class QuestsController;
class RateUsController;
class Stats;
class TrophyRoad;
}  // namespace ZelkoTools

// Runs a JSON-lines file of calls into the in-house library inside the started engine: one
// {"op": NAME, "args": {...}} a line, one answer line each ({"ok":true,"result":...} or
// {"ok":false,"error":"line N: why"}). Objects made on one line (stores, controllers, roads...)
// are named by the caller's ids and live until the script ends.
class LibScript {
public:
    LibScript();
    ~LibScript();
    LibScript(const LibScript&) = delete;
    LibScript& operator=(const LibScript&) = delete;

    // The answer to one line (without its line break). Blank lines and lines starting with '#'
    // give no answer (an empty text).
    std::string RunLine(const std::string& line, int lineNumber);
    // Every line of the stream, answers written to `out` one a line, flushed as they come.
    void Run(std::istream& in, std::ostream& out);
    // A file that can be opened and read (not a folder).
    static bool Readable(const std::string& path);
    // Runs the file; 0 when it ran (whatever its answers), 2 when it cannot be read.
    static int RunFile(const std::string& path, std::ostream& out);

private:
    using Json = nlohmann::json;
    using Handler = std::function<Json(const Json& args)>;
    void Register();
    void Add(const char* op, Handler h) { _ops.emplace(op, std::move(h)); }
    void RegisterNumbers();
    void RegisterStorage();
    void RegisterPlatform();
    void RegisterMeta();
    void RegisterCombat();

    std::map<std::string, Handler> _ops;
    std::map<std::string, std::shared_ptr<ZelkoTools::ItemStore>> _itemStores;
    std::map<std::string, std::shared_ptr<ZelkoTools::BigNumStore>> _bigNumStores;
    std::map<std::string, engine::Ref<ZelkoTools::Stats>> _stats;
    std::map<std::string, engine::Ref<ZelkoTools::QuestsController>> _quests;
    std::map<std::string, engine::Ref<ZelkoTools::LootBoxController>> _lootBoxes;
    std::map<std::string, std::unique_ptr<ZelkoTools::TrophyRoad>> _roads;
    std::map<std::string, engine::Ref<ZelkoTools::AttributeSet>> _attributeSets;
    std::map<std::string, engine::Ref<ZelkoTools::EffectsController>> _effects;
    std::map<std::string, std::unique_ptr<ZelkoTools::ASkill>> _skills;
    engine::Ref<ZelkoTools::Locale> _locale;
    engine::Ref<ZelkoTools::GameNotificationsManager> _notifications;
    engine::Ref<ZelkoTools::RateUsController> _rateUs;
    std::map<std::string, std::shared_ptr<nlohmann::json>> _lootRewards;  // rewards of the last box action
};
