/*
 * Simulates a store's two-step review: a request hands out a numbered ticket and a launch spends
 * it. Both steps post their work to PlatformLoop with the configured latency; that work decides
 * the result, records it in the history and the call log, and only then calls the answer.
 * Settings, history and unspent tickets share one state object.
 */
#include "engine/platform/PlatformCallLog.h"
#include "engine/platform/StoreReview.h"

#include <set>

#include "engine/platform/Browser.h"
#include "engine/platform/PlatformLoop.h"
#include "engine/platform/RecentRecord.h"

namespace engine {

namespace {

struct ReviewState {
    StoreReview::Settings settings;
    std::vector<StoreReview::Record> history;
    std::set<uint64_t> tickets;
    // Starts at 1 because ticket 0 means no flow.
    uint64_t nextTicket = 1;
};

ReviewState& S() { return PlatformLoop::ServiceState<ReviewState>(); }

}  // namespace

const char* StoreReview::ToString(ReviewErrorCode code) {
    switch (code) {
        case ReviewErrorCode::NoError: return "NoError";
        case ReviewErrorCode::StoreNotFound: return "StoreNotFound";
        case ReviewErrorCode::InvalidRequest: return "InvalidRequest";
        case ReviewErrorCode::ServiceUnavailable: return "ServiceUnavailable";
        case ReviewErrorCode::InternalError: return "InternalError";
    }
    // Reached only by a value outside the enum, such as one cast from an integer.
    return "InternalError";
}

void StoreReview::RequestReviewFlow(OwnedCallback<ReviewErrorCode, ReviewInfo> answer) {
    auto& s = S();
    // The latency is read at the call but the forced error when the posted work runs, so a
    // Configure in between still changes the result.
    PlatformLoop::Post(s.settings.latencySeconds, [answer] {
        auto& st = S();
        ReviewErrorCode code = st.settings.requestError;
        ReviewInfo info;
        if (code == ReviewErrorCode::NoError) {
            info.ticket = st.nextTicket++;
            st.tickets.insert(info.ticket);
        }
        KeepRecent(st.history, StoreReview::Record{false, code});
        PlatformCallLog::Record("store_review", "request", {{"result", StoreReview::ToString(code)}});
        answer(code, info);
    });
}

void StoreReview::LaunchReviewFlow(ReviewInfo info, OwnedCallback<ReviewErrorCode> answer) {
    auto& s = S();
    PlatformLoop::Post(s.settings.latencySeconds, [answer, info] {
        auto& st = S();
        ReviewErrorCode code = st.settings.launchError;
        // Erasing both checks and spends the ticket, so it is used up even when a forced error is
        // answered. A bad ticket outranks that error: with launchError ServiceUnavailable, ticket
        // 0 still answers InvalidRequest.
        if (st.tickets.erase(info.ticket) == 0) code = ReviewErrorCode::InvalidRequest;
        if (code == ReviewErrorCode::NoError && !st.settings.storePageUrl.empty() &&
            !Browser::OpenURL(st.settings.storePageUrl))
            code = ReviewErrorCode::InvalidRequest;  // the configured page address was refused
        KeepRecent(st.history, StoreReview::Record{true, code});
        PlatformCallLog::Record("store_review", "launch", {{"result", StoreReview::ToString(code)}});
        answer(code);
    });
}

void StoreReview::Configure(const Settings& settings) { S().settings = settings; }
const StoreReview::Settings& StoreReview::settings() { return S().settings; }
const std::vector<StoreReview::Record>& StoreReview::History() { return S().history; }

}  // namespace engine
