/*
 * Drives the simulated ad network on the harness's clock and checks what it reports through
 * callbacks, ready flags, overlay state and log lines. A load or show call never answers inside
 * the call: its events arrive once the harness advances, so the tests alternate a call with Step
 * or RunSeconds and then compare. The fixture starts the network and turns its full-screen
 * callbacks into text lines in one shared list, which lets a test assert order as well as content.
 * Settings are static state, changed in place through config() or replaced through Configure.
 * Tests that need a network not yet started build their own harness instead of using the fixture.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Files.h"
#include "engine/platform/AdNetwork.h"
#include "engine/platform/AdOverlay.h"
#include "engine/platform/Connectivity.h"
#include "engine/testing/Harness.h"

using namespace engine;

namespace {

// A started network with a recorder on every full-screen callback: each becomes one line
// "<kind> <event> <detail>" in the order it arrived.
class AdNetworkTest : public ::testing::Test {
protected:
    // The key has to be configured first, because a start without one is refused. The start is
    // answered only after time passes, hence the quarter second before IsInitialized is checked. A
    // fatal failure here makes gtest skip the test body.
    void SetUp() override {
        AdSimulatorConfig c;
        c.sdkKey = "test-sdk-key";
        AdNetwork::Configure(c);
        ASSERT_TRUE(AdNetwork::InitializeSdk());
        h.RunSeconds(0.25);
        ASSERT_TRUE(AdNetwork::IsInitialized());
        Record(AdNetwork::Interstitial(), "inter");
        Record(AdNetwork::Rewarded(), "rewarded");
    }

    // The lambdas copy kind, since the parameter is gone when Record returns, and write to the
    // fixture through this. Only the loaded, display_failed and revenue handlers update last, so
    // after a normal show it holds the info of the revenue event.
    void Record(AdNetwork::FullscreenEvents& e, std::string kind) {
        subs.push_back(e.OnAdLoaded.Connect([this, kind](const std::string& u, const AdInfo& i) {
            events.push_back(kind + " loaded " + u);
            last = i;
        }));
        subs.push_back(e.OnAdLoadFailed.Connect([this, kind](const std::string&, const AdErrorInfo& err) {
            events.push_back(kind + " load_failed " + std::to_string(err.code));
        }));
        subs.push_back(e.OnAdDisplayed.Connect([this, kind](const std::string&, const AdInfo&) { events.push_back(kind + " displayed"); }));
        subs.push_back(e.OnAdDisplayFailed.Connect([this, kind](const std::string&, const AdErrorInfo& err, const AdInfo& i) {
            events.push_back(kind + " display_failed " + std::to_string(err.code));
            last = i;
        }));
        subs.push_back(e.OnAdHidden.Connect([this, kind](const std::string&, const AdInfo&) { events.push_back(kind + " hidden"); }));
        subs.push_back(e.OnAdClicked.Connect([this, kind](const std::string&, const AdInfo&) { events.push_back(kind + " clicked"); }));
        subs.push_back(e.OnAdRevenuePaid.Connect([this, kind](const std::string&, const AdInfo& i) {
            events.push_back(kind + " revenue");
            last = i;
        }));
        subs.push_back(e.OnAdReceivedReward.Connect([this, kind](const std::string&, const AdReward& r, const AdInfo&) {
            events.push_back(kind + " reward " + r.label + " " + std::to_string(r.amount));
        }));
    }

    // Waits 0.6 s, just past the default load latency of 0.5 s, then clears the list so that a
    // test sees only what its show call causes. A failed ASSERT leaves this helper only; the
    // calling test carries on.
    void LoadInter() {
        AdNetwork::LoadInterstitial("inter-1");
        h.RunSeconds(0.6);
        ASSERT_TRUE(AdNetwork::IsInterstitialReady("inter-1"));
        events.clear();
    }
    // Clears the shared list too, so the lines of an interstitial loaded earlier go as well, while
    // that ad itself stays ready.
    void LoadRewarded() {
        AdNetwork::LoadRewardedAd("rew-1");
        h.RunSeconds(0.6);
        ASSERT_TRUE(AdNetwork::IsRewardedAdReady("rew-1"));
        events.clear();
    }

    // Declared first and therefore destroyed last: the subscriptions are released while the
    // harness still exists.
    engine::testing::Harness h;
    std::vector<Subscription> subs;
    std::vector<std::string> events;
    // Info from the latest loaded, display_failed or revenue event; the other events leave it as
    // it was.
    AdInfo last;
};

using Lines = std::vector<std::string>;

}  // namespace

TEST(AdNetworkStart, WithoutAnSdkKeyTheStartIsRefusedWithOneLine) {
    engine::testing::Harness h;
    int initialised = 0;
    auto sub = AdNetwork::OnSdkInitialized().Connect([&](const AdNetwork::SdkConfiguration&) { ++initialised; });
    EXPECT_FALSE(AdNetwork::InitializeSdk());
    // Four times the wait that is enough further down, so a late answer to the refused start would
    // be caught.
    h.RunSeconds(1);
    EXPECT_EQ(initialised, 0);
    EXPECT_FALSE(AdNetwork::IsInitialized());
    EXPECT_EQ(h.LogCount("no SDK key"), 1u);

    // A refused start is not final: once a key is set, the same call succeeds.
    AdNetwork::SetSdkKey("key-from-the-game");
    AdNetwork::SetHasUserConsent(true);
    EXPECT_TRUE(AdNetwork::InitializeSdk());
    EXPECT_EQ(initialised, 0) << "the answer never comes inside the call";
    h.RunSeconds(0.25);
    EXPECT_EQ(initialised, 1);
    EXPECT_TRUE(AdNetwork::IsInitialized());
}

TEST_F(AdNetworkTest, AnInterstitialIsReadyAfterTheLoadLatencyWithItsAdInfo) {
    AdNetwork::LoadInterstitial("inter-1");
    // The two waits bracket the 0.5 s latency: not ready at 0.4 s, ready at 0.6 s.
    h.RunSeconds(0.4);
    EXPECT_FALSE(AdNetwork::IsInterstitialReady("inter-1"));
    h.RunSeconds(0.2);
    EXPECT_TRUE(AdNetwork::IsInterstitialReady("inter-1"));
    EXPECT_EQ(events, (Lines{"inter loaded inter-1"}));
    EXPECT_EQ(last.adUnitIdentifier, "inter-1");
    EXPECT_EQ(last.adFormat, "INTER");
    EXPECT_EQ(last.networkName, "SimulatedNetwork");
    EXPECT_EQ(last.latencyMillis, 500);
    EXPECT_FALSE(AdNetwork::IsRewardedAdReady("inter-1")) << "formats keep their own units";
}

TEST_F(AdNetworkTest, AShownInterstitialPaysRevenueAndClosesByItself) {
    LoadInter();
    AdNetwork::ShowInterstitial("inter-1", "Before_Cleaning");
    ASSERT_TRUE(AdOverlay::IsShowing()) << "on screen from the call on";
    // The overlay changes within the show call, but the callbacks wait for the next step.
    EXPECT_TRUE(events.empty());
    h.Step();
    EXPECT_EQ(events, (Lines{"inter displayed", "inter revenue"}));
    EXPECT_EQ(last.placement, "Before_Cleaning");
    EXPECT_EQ(last.networkName, "SimulatedNetwork");
    EXPECT_EQ(last.adUnitIdentifier, "inter-1");
    EXPECT_DOUBLE_EQ(last.revenue, 0.01);
    EXPECT_EQ(last.revenuePrecision, "estimated");
    auto st = AdOverlay::Current();
    ASSERT_TRUE(st);
    EXPECT_EQ(st->placement, "Before_Cleaning");
    // One step is 1/60 s, so about 4.983 of the 5 seconds are left.
    EXPECT_NEAR(st->secondsLeft, 5.0 - 1.0 / 60, 1e-6);

    // A click is recorded but does not close the ad. The 5 seconds that follow, added to the step
    // already taken, pass the ad's full length, so it hides by itself.
    EXPECT_TRUE(AdOverlay::Click());
    h.RunSeconds(5);
    EXPECT_FALSE(AdOverlay::IsShowing());
    EXPECT_EQ(events, (Lines{"inter displayed", "inter revenue", "inter clicked", "inter hidden"}));
    EXPECT_FALSE(AdNetwork::IsInterstitialReady("inter-1")) << "a shown ad is used up";
}

TEST_F(AdNetworkTest, ShowingAnAdThatIsNotLoadedFailsToDisplay) {
    AdNetwork::ShowInterstitial("inter-1", "After_Removal_Stencil");
    h.Step();
    EXPECT_EQ(events, (Lines{"inter display_failed " + std::to_string(AdErrorCode::FullscreenAdNotReady)}));
    // The placement given to the show call reaches the failure callback as well.
    EXPECT_EQ(last.placement, "After_Removal_Stencil");
    EXPECT_FALSE(AdOverlay::IsShowing());
}

TEST_F(AdNetworkTest, ASecondAdWhileOneIsOnScreenFailsWithAlreadyShowingAndStaysReady) {
    LoadInter();
    LoadRewarded();
    AdNetwork::ShowInterstitial("inter-1", "AlbumOrLobby");
    // No step in between is needed: the first show already holds the overlay when this call is
    // made.
    AdNetwork::ShowRewardedAd("rew-1", "get_x3_button");
    h.Step();
    EXPECT_EQ(events, (Lines{"inter displayed", "inter revenue", "rewarded display_failed -23"}));
    EXPECT_EQ(AdOverlay::Current()->adUnitId, "inter-1");
    // Being refused because of another ad does not use this one up, unlike the forced failures in
    // the next test.
    EXPECT_TRUE(AdNetwork::IsRewardedAdReady("rew-1"));
}

TEST_F(AdNetworkTest, ForcedDisplayFailuresReportTheirCodeAndUseTheAdUp) {
    for (int code : {AdErrorCode::DontKeepActivitiesEnabled, AdErrorCode::FullscreenAdAlreadyShowing, AdErrorCode::AdDisplayFailed}) {
        SCOPED_TRACE(code);
        // config() changes the running settings in place, so the network needs no new start. The
        // count is set again on each pass because one failed display spends it.
        AdNetwork::config().interstitial.failNextDisplays = 1;
        AdNetwork::config().interstitial.displayErrorCode = code;
        // Each pass needs a fresh load, since the failed display before it used up the ad.
        LoadInter();
        AdNetwork::ShowInterstitial("inter-1", "Before_Cleaning");
        EXPECT_FALSE(AdOverlay::IsShowing());
        h.Step();
        EXPECT_EQ(events, (Lines{"inter display_failed " + std::to_string(code)}));
        EXPECT_FALSE(AdNetwork::IsInterstitialReady("inter-1"));
    }
    // The count ran out: the next one shows.
    LoadInter();
    AdNetwork::ShowInterstitial("inter-1");
    EXPECT_TRUE(AdOverlay::IsShowing());
}

TEST_F(AdNetworkTest, LoadFailuresCarryTheirCodes) {
    struct Case {
        const char* name;
        void (*setup)(AdSimulatorConfig&);
        int code;
    };
    const Case cases[] = {
        {"no fill", [](AdSimulatorConfig& c) { c.interstitial.fillRate = 0; }, AdErrorCode::NoFill},
        {"forced code", [](AdSimulatorConfig& c) {
             c.interstitial.failNextLoads = 1;
             c.interstitial.loadErrorCode = AdErrorCode::NetworkTimeout;
         }, AdErrorCode::NetworkTimeout},
        {"offline", [](AdSimulatorConfig& c) { c.online = false; }, AdErrorCode::NoNetwork},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new config for each case keeps one case's settings out of the next. The network stays
        // started and the recorders stay connected across Configure.
        AdSimulatorConfig cfg;
        cfg.sdkKey = "k";
        c.setup(cfg);
        AdNetwork::Configure(cfg);
        events.clear();
        AdNetwork::LoadInterstitial("inter-1");
        h.RunSeconds(0.6);
        EXPECT_EQ(events, (Lines{"inter load_failed " + std::to_string(c.code)}));
        EXPECT_FALSE(AdNetwork::IsInterstitialReady("inter-1"));
    }
    // A forced failure count runs out and the retry loads.
    AdSimulatorConfig cfg;
    // The first load spends the count and fails with the default code, 204; the second finds the
    // count at 0 and loads.
    cfg.interstitial.failNextLoads = 1;
    AdNetwork::Configure(cfg);
    events.clear();
    AdNetwork::LoadInterstitial("inter-1");
    h.RunSeconds(0.6);
    AdNetwork::LoadInterstitial("inter-1");
    h.RunSeconds(0.6);
    EXPECT_EQ(events, (Lines{"inter load_failed 204", "inter loaded inter-1"}));
}

TEST_F(AdNetworkTest, ARewardedAdWatchedToTheEndRewardsBeforeItHides) {
    LoadRewarded();
    AdNetwork::ShowRewardedAd("rew-1", "gift_money_for_rewarded_ad");
    // The default rewarded ad runs 15 s: at 14.9 s nothing is earned, and at 15.1 s both the
    // reward and the close have happened.
    h.RunSeconds(14.9);
    EXPECT_EQ(events, (Lines{"rewarded displayed", "rewarded revenue"}));
    EXPECT_FALSE(AdOverlay::Current()->rewardEarned);
    h.RunSeconds(0.2);
    EXPECT_EQ(events, (Lines{"rewarded displayed", "rewarded revenue", "rewarded reward coins 1", "rewarded hidden"}));
    // Still the info from the revenue event, because the reward and hidden handlers do not touch
    // last.
    EXPECT_DOUBLE_EQ(last.revenue, 0.02);
    EXPECT_EQ(last.placement, "gift_money_for_rewarded_ad");
}

TEST_F(AdNetworkTest, ARewardedAdClosedEarlyGivesNoReward) {
    // Closed with the close button.
    LoadRewarded();
    AdNetwork::ShowRewardedAd("rew-1", "get_x3_button");
    h.RunSeconds(3);
    EXPECT_TRUE(AdOverlay::Close());
    EXPECT_FALSE(AdOverlay::IsShowing());
    // Close takes the ad off the screen at once, but the hidden event comes with the next step.
    h.Step();
    EXPECT_EQ(events, (Lines{"rewarded displayed", "rewarded revenue", "rewarded hidden"}));
    EXPECT_FALSE(AdOverlay::Close()) << "nothing left to close";

    // Closed by the simulated viewer.
    AdNetwork::config().rewardedOutcome = AdSimulatorConfig::RewardedOutcome::CloseEarly;
    LoadRewarded();
    AdNetwork::ShowRewardedAd("rew-1", "get_x3_button");
    // The simulated viewer leaves within 2.1 s, far short of the 15 s needed for the reward.
    h.RunSeconds(2.1);
    EXPECT_FALSE(AdOverlay::IsShowing());
    EXPECT_EQ(events, (Lines{"rewarded displayed", "rewarded revenue", "rewarded hidden"}));
}

TEST_F(AdNetworkTest, AnAdThatDoesNotCloseByItselfWaitsForTheCloseButton) {
    AdNetwork::config().autoClose = false;
    LoadRewarded();
    AdNetwork::ShowRewardedAd("rew-1", "get_x3_button");
    // Runs 5 s past the ad's end: the time left stops at 0 instead of going negative, and the ad
    // stays up with its reward earned.
    h.RunSeconds(20);
    auto st = AdOverlay::Current();
    ASSERT_TRUE(st);
    EXPECT_EQ(st->secondsLeft, 0);
    EXPECT_TRUE(st->rewardEarned);
    AdOverlay::Close();
    h.Step();
    EXPECT_EQ(events, (Lines{"rewarded displayed", "rewarded revenue", "rewarded reward coins 1", "rewarded hidden"}));
}

TEST_F(AdNetworkTest, BannersLoadShowPayRevenueAndRefresh) {
    // The fixture records only full-screen events, so banner events get their own list. It is
    // declared before the subscriptions whose lambdas refer to it, and so outlives them.
    std::vector<std::string> banner;
    auto a = AdNetwork::Banner().OnAdLoaded.Connect([&](const std::string& u, const AdInfo&) { banner.push_back("loaded " + u); });
    auto b = AdNetwork::Banner().OnAdRevenuePaid.Connect([&](const std::string&, const AdInfo& i) {
        banner.push_back("revenue " + i.adFormat);
    });
    AdNetwork::CreateBanner("banner-1", AdViewPosition::BottomCenter);
    AdNetwork::SetBannerBackgroundColor("banner-1", Color(0, 0, 0, 1));
    // Creating a banner also starts its load, but it stays hidden until ShowBanner.
    h.RunSeconds(0.6);
    EXPECT_EQ(banner, (Lines{"loaded banner-1"})) << "no revenue while hidden";
    AdNetwork::ShowBanner("banner-1");
    h.Step();
    EXPECT_EQ(banner, (Lines{"loaded banner-1", "revenue BANNER"}));
    auto v = AdNetwork::View("banner-1");
    ASSERT_TRUE(v);
    EXPECT_TRUE(v->visible && v->loaded);
    EXPECT_EQ(v->position, AdViewPosition::BottomCenter);
    EXPECT_EQ(v->background.a, 1);

    AdNetwork::UpdateBannerPosition("banner-1", AdViewPosition::TopCenter);
    EXPECT_EQ(AdNetwork::View("banner-1")->position, AdViewPosition::TopCenter);
    // Long enough for one refresh. The banner is visible this time, so the new ad pays as soon as
    // it loads, and the list grows from two lines to four.
    h.RunSeconds(30.5);
    EXPECT_EQ(banner, (Lines{"loaded banner-1", "revenue BANNER", "loaded banner-1", "revenue BANNER"}));
    AdNetwork::HideBanner("banner-1");
    AdNetwork::ShowBanner("banner-1");
    h.Step();
    EXPECT_EQ(banner.size(), 4u) << "showing again pays for a new impression only";
    AdNetwork::DestroyBanner("banner-1");
    EXPECT_FALSE(AdNetwork::View("banner-1"));
}

TEST(AdNetworkViews, ABannerCreatedBeforeTheStartIsIgnored) {
    engine::testing::Harness h;
    AdNetwork::CreateBanner("banner-1", AdViewPosition::BottomCenter);
    EXPECT_FALSE(AdNetwork::View("banner-1"));
    EXPECT_TRUE(h.LogContains("before the SDK is initialised"));
}

TEST(AdSimulatorSettings, AFileSetsRatesCodesAndOutcomes) {
    engine::testing::Harness h;
    auto path = h.dataDir() / "ads.json";
    // Error codes are accepted both by name and as a number: the named display code reads back as
    // -5602, the numeric load code as -5001.
    Files::WriteAtomic(path, R"({"sdkKey": "abc", "online": false,
        "rewardedOutcome": "close_early", "networks": ["NetA", "NetB"],
        "interstitial": {"fillRate": 0.5, "failNextDisplays": 2, "displayErrorCode": "DontKeepActivitiesEnabled"},
        "rewarded": {"displaySeconds": 3, "loadErrorCode": -5001}})");
    ASSERT_TRUE(AdNetwork::ConfigureFromFile(path));
    const auto& c = AdNetwork::config();
    EXPECT_EQ(c.sdkKey, "abc");
    EXPECT_FALSE(c.online);
    EXPECT_EQ(c.rewardedOutcome, AdSimulatorConfig::RewardedOutcome::CloseEarly);
    EXPECT_EQ(c.networks, (std::vector<std::string>{"NetA", "NetB"}));
    EXPECT_DOUBLE_EQ(c.interstitial.fillRate, 0.5);
    EXPECT_EQ(c.interstitial.displayErrorCode, -5602);
    EXPECT_EQ(c.interstitial.failNextDisplays, 2);
    EXPECT_DOUBLE_EQ(c.rewarded.displaySeconds, 3);
    EXPECT_EQ(c.rewarded.loadErrorCode, -5001);
    EXPECT_DOUBLE_EQ(c.interstitial.loadLatencySeconds, 0.5) << "absent keys keep their defaults";
    EXPECT_EQ(Connectivity::mode(), ConnectivityMode::Offline) << "an offline simulation is offline for the check too";

    // Each text is refused for its own reason: a rate out of range, an unknown key, an unknown
    // outcome, an unknown code name, and text that is not JSON.
    const char* bad[] = {R"({"interstitial": {"fillRate": 2}})", R"({"fillrate": 1})", R"({"rewardedOutcome": "maybe"})",
                         R"({"banner": {"loadErrorCode": "Sometimes"}})", "not json"};
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        // Without this the count below would include the lines of earlier passes.
        h.ClearLogs();
        Files::WriteAtomic(path, text);
        EXPECT_FALSE(AdNetwork::ConfigureFromFile(path));
        EXPECT_EQ(h.LogCount("the ad network keeps its settings"), 1u);
        // None of the bad texts holds a key, so a fall back to defaults would show here as a lost
        // "abc".
        EXPECT_EQ(AdNetwork::config().sdkKey, "abc");
    }
    EXPECT_FALSE(AdNetwork::ConfigureFromFile(h.dataDir() / "missing.json"));
}
