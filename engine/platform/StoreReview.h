#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/OwnedCallback.h"

namespace engine {

enum class ReviewErrorCode { NoError = 0, StoreNotFound = 1, InvalidRequest = 2, ServiceUnavailable = 3, InternalError = 4 };

// The store's in-app review: request a flow (answered on a later frame with a review ticket or
// an error code), then launch it with that ticket. On the desktop a launch opens the store page
// address from the settings in the browser; without one (and in headless runs) it is recorded.
class StoreReview {
public:
    struct Settings {
        std::string storePageUrl;                              // empty: record only
        double latencySeconds = 0;                             // before each answer
        ReviewErrorCode requestError = ReviewErrorCode::NoError;  // forced answer of requests
        ReviewErrorCode launchError = ReviewErrorCode::NoError;   // forced answer of launches
    };
    struct ReviewInfo {
        uint64_t ticket = 0;  // 0: no flow
    };
    struct Record {
        bool launch = false;  // false: a request
        ReviewErrorCode result = ReviewErrorCode::NoError;
    };

    static void RequestReviewFlow(OwnedCallback<ReviewErrorCode, ReviewInfo> answer);
    // A ticket that was not handed out by a successful request, or was used, answers InvalidRequest.
    static void LaunchReviewFlow(ReviewInfo info, OwnedCallback<ReviewErrorCode> answer);

    static void Configure(const Settings& settings);
    static const Settings& settings();
    static const std::vector<Record>& History();
    static const char* ToString(ReviewErrorCode code);
};

}  // namespace engine
