#pragma once
#include <string>

// What the ad network tells about a failed load or display.
struct AdNetworkErrorInfo {
    // Error codes that stop the display retries.
    static constexpr int DontKeepActivitiesEnabled = -5602;
    static constexpr int FullscreenAdAlreadyShowing = -23;

    int Code = 0;
    std::string CodeName;  // the SDK's name of the code
    std::string Message;
    std::string AdLoadFailureInfo;
    std::string WaterfallName;
    double LatencyMillis = 0;
};
