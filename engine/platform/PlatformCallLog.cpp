#include "engine/platform/PlatformCallLog.h"

#include <map>
#include <memory>

#include "engine/core/EngineContext.h"
#include "engine/platform/AnalyticsJournal.h"

namespace engine {

void PlatformCallLog::Record(const std::string& service, const std::string& call, const nlohmann::ordered_json& fields) {
    // One journal per service for the whole run: they go with the engine context.
    struct Journals {
        std::map<std::string, std::unique_ptr<AnalyticsJournal>> byService;
    };
    auto& j = EngineContext::Current().Get<Journals>().byService[service];
    if (!j) j = std::make_unique<AnalyticsJournal>(service, "platform");
    nlohmann::ordered_json line;
    line["call"] = call;
    if (fields.is_object())
        for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
    j->Append("call", line);
}

}  // namespace engine
