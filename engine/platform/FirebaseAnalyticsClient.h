#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "engine/platform/AnalyticsJournal.h"
#include "engine/platform/OwnedCallback.h"

namespace engine {

// Stand-in for Firebase Analytics: the dependency check (answered on a later frame), the
// collection switch, events with their ordered parameters and user properties, written to
// "<data>/analytics/firebase.jsonl". With collection off, events are not sent (not written).
class FirebaseAnalyticsClient {
public:
    enum class DependencyStatus { Available, UnavailableDisabled, UnavailableInvalid, UnavailableMissing, UnavailableOther };

    static void CheckAndFixDependenciesAsync(OwnedCallback<DependencyStatus> answer);
    static void SetDependencyStatus(DependencyStatus status);  // the answer of later checks
    static const char* ToString(DependencyStatus status);

    static void SetAnalyticsCollectionEnabled(bool enabled);
    static bool IsCollectionEnabled();
    // Writes {"type":"event","event":name,"params":params} with the parameters in given order.
    static void LogEvent(const std::string& name, const nlohmann::ordered_json& params = nlohmann::ordered_json::object());
    static void SetUserProperty(const std::string& name, const std::string& value);

    static AnalyticsJournal& journal();
};

}  // namespace engine
