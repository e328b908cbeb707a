/*
 * Journals analytics events and user properties while collection is on, and answers the dependency
 * check with a configurable status. The status and the switch share one service state, whose hook
 * closes the journal on reset. Collection starts enabled, so events are written without any prior
 * call.
 */
#include "engine/platform/FirebaseAnalyticsClient.h"

#include "engine/platform/PlatformLoop.h"

namespace engine {

using json = nlohmann::ordered_json;

namespace {

struct FirebaseState {
    FirebaseAnalyticsClient::DependencyStatus status = FirebaseAnalyticsClient::DependencyStatus::Available;
    bool collection = true;
};

FirebaseState& S() {
    return PlatformLoop::ServiceState<FirebaseState>([] {
        PlatformLoop::AddReset([] { FirebaseAnalyticsClient::journal().Close(); });
    });
}

}  // namespace

AnalyticsJournal& FirebaseAnalyticsClient::journal() {
    static AnalyticsJournal j("firebase");
    return j;
}

const char* FirebaseAnalyticsClient::ToString(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
        case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    // Reached only by a value outside the enumerators, for instance one cast from an integer.
    return "UnavailableOther";
}

void FirebaseAnalyticsClient::CheckAndFixDependenciesAsync(OwnedCallback<DependencyStatus> answer) {
    S();
    // The status is read when the post runs, so a SetDependencyStatus made before then still
    // changes this answer.
    PlatformLoop::Post(0, [answer] { answer(S().status); });
}

void FirebaseAnalyticsClient::SetDependencyStatus(DependencyStatus status) { S().status = status; }

void FirebaseAnalyticsClient::SetAnalyticsCollectionEnabled(bool enabled) {
    auto& s = S();
    // Only a real change is journaled. The line is written in both directions, so the journal
    // shows where a gap in events begins and ends.
    if (s.collection == enabled) return;
    s.collection = enabled;
    journal().Append("collection", json{{"enabled", enabled}});
}

bool FirebaseAnalyticsClient::IsCollectionEnabled() { return S().collection; }

void FirebaseAnalyticsClient::LogEvent(const std::string& name, const json& params) {
    if (!S().collection) return;
    // Fields keep their insertion order in ordered_json, so event comes before params in the
    // record.
    json f;
    f["event"] = name;
    f["params"] = params.is_null() ? json::object() : params;
    journal().Append("event", f);
}

void FirebaseAnalyticsClient::SetUserProperty(const std::string& name, const std::string& value) {
    // The switch drops user properties as well as events; they are not held back for later.
    if (!S().collection) return;
    journal().Append("user_property", json{{"name", name}, {"value", value}});
}

}  // namespace engine
