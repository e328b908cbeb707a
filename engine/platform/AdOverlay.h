#pragma once
#include <optional>
#include <string>

#include "engine/platform/AdTypes.h"

namespace engine {

// The full-screen ad on screen, for the window to draw: what it is, how long it has left and a
// close button. Closing a rewarded ad before its time gives no reward.
class AdOverlay {
public:
    struct State {
        AdFormat format = AdFormat::Interstitial;
        std::string adUnitId;
        std::string placement;
        std::string networkName;
        double duration = 0;     // seconds it shows (rewarded: until the reward is earned)
        double secondsLeft = 0;  // 0 once the time is up (an ad that does not close by itself waits)
        bool rewardEarned = false;
    };

    static bool IsShowing();
    static std::optional<State> Current();
    // Closes the ad on screen (the close button): hidden callbacks follow. False when none shows.
    static bool Close();
    // A click on the ad body: OnAdClicked. False when none shows.
    static bool Click();
};

}  // namespace engine
