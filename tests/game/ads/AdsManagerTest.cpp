/*
 * Runs the ad manager, its invoker and its settings reader against the simulated ad network, with
 * the harness moving time on. A test builds the manager, waits until ads are loaded, asks for one,
 * then steps time until the owner's callback or a bus event arrives. The simulator's settings are
 * shared static state that tests change through AdNetwork::config(), before Build when the first
 * load must see the change, or after Ready when only a later display should.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/core/Time.h"
#include "engine/platform/AdNetwork.h"
#include "engine/platform/Connectivity.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/testing/Harness.h"
#include "game/ads/AdsInvoker.h"
#include "game/ads/AdsManager.h"
#include "game/ads/AppLovinComp.h"
#include "game/ads/MAXCustomSettings.h"
#include "game/core/EventBus.h"

namespace {

using R = EResultCode;

// Counts what the ad invocation raises on the bus.
class BusProbe : public engine::Component {
public:
    // Each subscription here is undone in OnDisable, so the bus does not go on calling a probe
    // that has been disabled.
    void OnEnable() override {
        EventBus::OnNextStageLoaded.Subscribe<&BusProbe::Next>(this);
        EventBus::ActivateAdsBreakPanel.Subscribe<&BusProbe::Panel>(this);
        EventBus::OnTooltipActivityChanged.Subscribe<&BusProbe::Tooltip>(this);
    }
    void OnDisable() override {
        EventBus::OnNextStageLoaded.Unsubscribe<&BusProbe::Next>(this);
        EventBus::ActivateAdsBreakPanel.Unsubscribe<&BusProbe::Panel>(this);
        EventBus::OnTooltipActivityChanged.Unsubscribe<&BusProbe::Tooltip>(this);
    }
    void Next() { ++next; }
    void Panel() { ++panels; }
    // Only switching this one hint on is counted; switching it off, or a change to another hint,
    // leaves the count alone.
    void Tooltip(TooltipSelectorType t, bool on) {
        if (t == TooltipSelectorType::DirtDownSwipe && on) ++dirtHints;
    }
    int next = 0, panels = 0, dirtHints = 0;
};

// The manager and owner stay null until Build runs, which lets a test ask for ads with no manager
// in the scene.
struct Ads : ::testing::Test {
    engine::testing::Harness h;
    AdsManager* manager = nullptr;
    engine::GameObject* owner = nullptr;

    // The object is kept inactive while its components and settings are added, so the manager
    // wakes with its ad IDs already in place. Activating it earlier would start it on unfinished
    // settings.
    void Build(bool withKey = true) {
        engine::GameObject* go = engine::GameObject::Create("AdsManager");
        go->SetActive(false);
        go->AddComponent<AppLovinComp>();
        manager = go->AddComponent<AdsManager>();
        manager->CustomSettings.SDKKey = withKey ? "test-key" : "";
        manager->CustomSettings.InterstitialID = "inter";
        manager->CustomSettings.RewardedID = "rewarded";
        manager->CustomSettings.BannerID = "banner";
        go->SetActive(true);
        owner = engine::GameObject::Create("Owner");
    }
    // Waits for the interstitial only, so tests that need a rewarded ad wait for that themselves.
    // A failed ASSERT leaves just this method, and the calling test carries on.
    void Ready() { ASSERT_TRUE(h.RunUntil([] { return AdsManager::Ready() && AdsManager::HasLoadedAd(EAdType::INTER); }, 5)); }
};

TEST_F(Ads, TheFirstInterstitialMayShowAtOnceTheNextWaitsForTheCooldown) {
    Build();
    Ready();
    int calls = 0;
    EXPECT_EQ(AdsManager::ShowInter(owner, [&](bool) { ++calls; }, "After_Removal_Stencil"), R::OK);
    ASSERT_TRUE(h.RunUntil([&] { return calls == 1; }, 10));  // dismissed by itself
    h.RunSeconds(1);
    EXPECT_EQ(AdsManager::ShowInter(owner, nullptr, "Before_Cleaning"), R::ON_COOLDOWN);
    EXPECT_FALSE(AdsManager::HasLoadedAd(EAdType::INTER));  // inside the cooldown it reads as not loaded
    // Together with the second above this makes 30.1 seconds since the callback, enough for the
    // cooldown that Build leaves at its default to run out.
    h.RunSeconds(29.1);
    EXPECT_TRUE(AdsManager::HasLoadedAd(EAdType::INTER));
    EXPECT_EQ(AdsManager::ShowInter(owner, nullptr, "Before_Cleaning"), R::OK);
}

TEST_F(Ads, ShowRequestsWithoutAManagerOrAdAnswerTheirCodes) {
    // Build is not called, so there is no manager to answer; the static calls must return a code
    // without one.
    EXPECT_EQ(AdsManager::ShowInter(nullptr, nullptr, "x"), R::ERROR);
    EXPECT_EQ(AdsManager::ShowRewarded(nullptr, nullptr, "x"), R::ERROR);
    EXPECT_TRUE(h.LogContains("[Quorvel] Ads Manager doesn't exist!"));
    EXPECT_FALSE(AdsManager::Ready());
    EXPECT_FALSE(AdsManager::HasLoadedAd(EAdType::BANNER));
    EXPECT_TRUE(h.LogContains("[Quorvel] Can't use this for banners!"));
}

TEST_F(Ads, RewardedWatchedCallsBackTrueOnceAndClosedEarlyCallsBackFalse) {
    Build();
    Ready();
    ASSERT_TRUE(h.RunUntil([] { return AdsManager::HasLoadedAd(EAdType::REWARDED); }, 5));
    std::vector<bool> results;
    std::vector<std::string> availability;
    // Records how each ad ended, next to the owner's true or false, so the two accounts can be
    // compared at the end.
    manager->OnAdShown.Subscribe([&](const AdInfo& i) { availability.push_back(i.Availability); });
    EXPECT_EQ(AdsManager::ShowRewarded(owner, [&](bool ok) { results.push_back(ok); }, "get_x3_button"), R::OK);
    ASSERT_TRUE(h.RunUntil([&] { return !results.empty(); }, 30));
    // The extra second gives a repeated callback time to show up before the list is compared.
    h.RunSeconds(1);
    EXPECT_EQ(results, (std::vector<bool>{true}));

    // Changed between the two ads, so the first is watched to its end and the second is closed
    // early. The next show has to wait until another rewarded ad has loaded.
    engine::AdNetwork::config().rewardedOutcome = engine::AdSimulatorConfig::RewardedOutcome::CloseEarly;
    ASSERT_TRUE(h.RunUntil([] { return AdsManager::HasLoadedAd(EAdType::REWARDED); }, 10));
    EXPECT_EQ(AdsManager::ShowRewarded(owner, [&](bool ok) { results.push_back(ok); }, "gift_money_for_rewarded_ad"),
              R::OK);
    ASSERT_TRUE(h.RunUntil([&] { return results.size() == 2; }, 30));
    EXPECT_EQ(results, (std::vector<bool>{true, false}));
    EXPECT_EQ(availability, (std::vector<std::string>{"watched", "canceled"}));
}

TEST_F(Ads, ADestroyedOwnerIsNotCalledBack) {
    Build();
    Ready();
    ASSERT_TRUE(h.RunUntil([] { return AdsManager::HasLoadedAd(EAdType::REWARDED); }, 5));
    bool called = false;
    EXPECT_EQ(AdsManager::ShowRewarded(owner, [&](bool) { called = true; }, "get_x3_button"), R::OK);
    // Only the owner goes; the request has already been accepted. The 20 seconds that follow leave
    // time for the ad to end and for a wrong callback to be noticed.
    engine::Object::Destroy(owner);
    h.RunSeconds(20);
    EXPECT_FALSE(called);
    EXPECT_TRUE(h.LogContains("[Quorvel] Ads Instigator was destroyed or nulled"));
}

// A display failure with a code that stops the retries: the owner still hears that its ad is
// over, with a failed result, once.
void ExpectFailedCallback(Ads& t, int code) {
    t.Build();
    t.Ready();
    // Must be a reference: a copy would leave the simulator's own settings untouched and the
    // display would succeed.
    auto& inter = engine::AdNetwork::config().interstitial;
    inter.displayErrorCode = code;
    // Only the next display fails. If the manager retried in spite of the code, the ad could show
    // and add a second result.
    inter.failNextDisplays = 1;
    std::vector<bool> results;
    int errors = 0;
    t.manager->OnAdDisplayError.Subscribe([&](const AdNetworkAdInfo&, const AdNetworkErrorInfo&, const AdInfo&) { ++errors; });
    // OK says only that the request was taken; the display failure arrives later, through the
    // callback and the error event.
    EXPECT_EQ(AdsManager::ShowInter(t.owner, [&](bool ok) { results.push_back(ok); }, "After_Removal_Stencil"), R::OK);
    ASSERT_TRUE(t.h.RunUntil([&] { return !results.empty(); }, 5));
    // Time for a late retry or a second callback, either of which would break the exact counts
    // below.
    t.h.RunSeconds(10);
    EXPECT_EQ(results, (std::vector<bool>{false}));
    EXPECT_EQ(errors, 1);
}

TEST_F(Ads, DisplayFailureFullscreenAdAlreadyShowingCallsTheOwnerBackWithFalse) { ExpectFailedCallback(*this, -23); }
TEST_F(Ads, DisplayFailureDontKeepActivitiesCallsTheOwnerBackWithFalse) { ExpectFailedCallback(*this, -5602); }

TEST_F(Ads, RewardedWithNothingLoadedAnswersNotLoadedAndRecordsConnectivity) {
    // Set before Build so that no rewarded ad is filled from the first load on.
    engine::AdNetwork::config().rewarded.fillRate = 0;
    Build();
    ASSERT_TRUE(h.RunUntil([] { return AdsManager::Ready(); }, 5));
    engine::Connectivity::Force(false);
    EXPECT_EQ(AdsManager::ShowRewarded(owner, nullptr, "get_x3_button"), R::NOT_LOADED);
    // The code comes back at once, while the connectivity result may land some frames later, so it
    // is waited for.
    ASSERT_TRUE(h.RunUntil([&] { return !manager->bHasInternet; }, 5));
    EXPECT_TRUE(h.LogContains("[Quorvel] Some problem with connection."));
    // The forced state is static, so it is put back to keep it from outliving this test.
    engine::Connectivity::SetMode(engine::ConnectivityMode::Auto);
}

TEST_F(Ads, WithoutAnSdkKeyTheManagerNeverBecomesReady) {
    // The key can come from the simulator's settings as well as from the manager's, so both are
    // left without one.
    engine::AdNetwork::config().sdkKey.clear();
    Build(false);
    h.RunSeconds(3);
    EXPECT_TRUE(h.LogContains("[Quorvel] Cant init SDK with a null SDK key!"));
    EXPECT_FALSE(AdsManager::Ready());
}

TEST_F(Ads, KeywordsCarryTierVersionAndTheStrippedMediaSource) {
    Build();
    Ready();
    // Spaces and tabs go from the inside as well as from the ends, giving FacebookAds. The whole
    // list is compared, so the keywords' order matters too.
    AdsManager::AddMediaSource(" Face book\tAds ");
    EXPECT_EQ(engine::AdNetwork::targetingKeywords(),
              (std::vector<std::string>{"tier:upper", "app_version:010", "media_source:FacebookAds"}));
    // This case sits exactly on two limits: lowering 8 to 7, or 1920 to 1919, is enough to turn
    // the answer to lower. With false as the first argument, even the smallest numbers give upper.
    EXPECT_EQ(AppLovinComp::DeviceTier(true, 6000, 3000, 8, 1080, 1920), "upper");
    EXPECT_EQ(AppLovinComp::DeviceTier(true, 6000, 3000, 7, 1080, 1920), "lower");
    EXPECT_EQ(AppLovinComp::DeviceTier(true, 6000, 3000, 8, 1080, 1919), "lower");
    EXPECT_EQ(AppLovinComp::DeviceTier(false, 0, 0, 1, 1, 1), "upper");
}

TEST_F(Ads, ASecondManagerDestroysItself) {
    Build();
    engine::GameObject* second = engine::GameObject::Create("Second");
    // Added to an active object, unlike in Build, so nothing holds its start back. The first
    // manager must remain the instance.
    second->AddComponent<AdsManager>();
    h.Step();
    EXPECT_TRUE(h.LogContains("[Quorvel] Two AdsManagers at the same time!"));
    EXPECT_EQ(AdsManager::Instance(), manager);
}

TEST_F(Ads, WithNoInterstitialTheSketchStageGoesOnOneFrameLaterWithoutAPanel) {
    Build();
    Ready();
    // Starts the cooldown without showing an ad, so the loaded interstitial reads as not loaded.
    manager->LastInterShown = engine::Time::time();  // inside the cooldown: treated as not loaded
    auto* probe = engine::GameObject::Create("Probe")->AddComponent<BusProbe>();
    engine::GameObject::Create("Invoker")->AddComponent<AdsInvoker>();
    h.Step();
    EventBus::OnInterstitialAdShowed.Raise(AdsInvokerCallingPoint::After_Removal_Stencil);
    // Checked straight after the raise: the stage must not move on inside the event call itself,
    // only in the next frame.
    EXPECT_EQ(probe->next, 0);
    h.Step();
    EXPECT_EQ(probe->next, 1);
    EXPECT_EQ(probe->panels, 0);
}

TEST_F(Ads, ADismissedInterstitialBeforeCleaningShowsTheHintOnlyAfterItCloses) {
    Build();
    Ready();
    auto* probe = engine::GameObject::Create("Probe")->AddComponent<BusProbe>();
    engine::GameObject::Create("Invoker")->AddComponent<AdsInvoker>();
    h.Step();
    EventBus::OnInterstitialAdShowed.Raise(AdsInvokerCallingPoint::Before_Cleaning);
    h.Step();
    EXPECT_EQ(probe->panels, 1);
    h.RunSeconds(3.1);  // the ad-break panel's three seconds, then the ad shows for five
    // The ad is up by now; a hint raised here would come while it still covers the screen.
    EXPECT_EQ(probe->dirtHints, 0);
    ASSERT_TRUE(h.RunUntil([&] { return probe->dirtHints == 1; }, 10));
    // This calling point ends in the hint and does not advance the stage, unlike
    // After_Removal_Stencil in the test above.
    EXPECT_EQ(probe->next, 0);
}

TEST_F(Ads, TheRepeatingRoutineNeverStartsOnTheFirstLevel) {
    Build();
    Ready();
    auto* invoker = engine::GameObject::Create("Invoker")->AddComponent<AdsInvoker>();
    // A stored level of 0 and one of 1 both count as the first level; 2 is the lowest that starts
    // the loop. The state is read right after each raise, so starting and stopping must take
    // effect within the call.
    for (int level : {0, 1}) {
        engine::PlayerPrefs::SetInt("level_number", level);
        EventBus::OnInterAdDisplayLoopedEnabled.Raise(AdsInvokerCallingPoint::AlbumOrLobby);
        EXPECT_FALSE(invoker->loopRunning()) << level;
    }
    engine::PlayerPrefs::SetInt("level_number", 2);
    EventBus::OnInterAdDisplayLoopedEnabled.Raise(AdsInvokerCallingPoint::AlbumOrLobby);
    EXPECT_TRUE(invoker->loopRunning());
    EventBus::OnInterAdDisplayLoopedDisabled.Raise();
    EXPECT_FALSE(invoker->loopRunning());
}

}  // namespace

namespace {

TEST(AdsTerms, TheGateWaitsForTheAcceptanceThenStoresIt) {
    engine::testing::Harness h;
    // The template and the canvas must both exist before the manager is activated, as it places a
    // clone of the panel under the canvas. That clone is what the Find below looks for by name.
    engine::Assets::RegisterTemplate("TermsPanel", [](engine::GameObject& g) { g.SetName("TermsPanel"); });
    auto* canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::ui::Canvas>();
    auto* go = engine::GameObject::Create("Ads");
    go->SetActive(false);
    go->AddComponent<AppLovinComp>();
    auto* m = go->AddComponent<AdsManager>();
    m->bUseTermsAndATT = true;
    m->CustomSettings.SDKKey = "k";
    go->SetActive(true);
    // Long enough to show that the gate holds: with no gate in the way, the test below expects
    // readiness within three seconds.
    h.RunSeconds(2);
    EXPECT_FALSE(AdsManager::Ready());
    EXPECT_NE(engine::GameObject::Find("Canvas/TermsPanel(Clone)"), nullptr);
    m->AcceptTerms();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("UserAcceptTerms"), 1);
    EXPECT_TRUE(engine::AdNetwork::hasUserConsent());
    EXPECT_TRUE(h.RunUntil([] { return AdsManager::Ready(); }, 3));
}

TEST(AdsTerms, AcceptedTermsOrNoCanvasDoNotHoldTheStartBack) {
    // Neither pass has a canvas. With the terms accepted none is looked for, so nothing is logged;
    // without acceptance the missing canvas is logged and the start goes on anyway.
    for (bool accepted : {true, false}) {
        // Built anew for each pass, since the second one relies on the acceptance stored by the
        // first being gone.
        engine::testing::Harness h;
        if (accepted) engine::PlayerPrefs::SetInt("UserAcceptTerms", 1);
        auto* go = engine::GameObject::Create("Ads");
        go->SetActive(false);
        go->AddComponent<AppLovinComp>();
        auto* m = go->AddComponent<AdsManager>();
        m->bUseTermsAndATT = true;
        m->CustomSettings.SDKKey = "k";
        go->SetActive(true);
        EXPECT_TRUE(h.RunUntil([] { return AdsManager::Ready(); }, 3)) << accepted;
        EXPECT_EQ(h.LogContains("Pelorin: Unable to find proper canvas for Terms panel!"), !accepted);
    }
}

}  // namespace

// The cooldown comes from a file the player's data folder may override: only a whole number of
// seconds within a day is taken, anything else keeps what was configured before.
TEST(AdsSettings, TheCooldownIsTakenOnlyWhenItIsAWholeNumberOfSecondsWithinADay) {
    engine::testing::Harness h;
    struct Case {
        const char* value;
        std::optional<int> expected;
    };
    // 86400 is 24 * 60 * 60, the last value taken; 86401 already keeps the 7. 4294967326 is 2^32 +
    // 30 and would pass as 30 if cut to 32 bits; 18446744073709551615 is 2^64 - 1 and would turn
    // into -1 if read as signed.
    const Case cases[] = {
        {"0", 0},         {"45", 45},        {"86400", 86400},         {"86401", 7},
        {"-1", 7},        {"30.5", 7},       {"\"30\"", 7},            {"4294967326", 7},
        {"1e12", 7},      {"18446744073709551615", 7},
    };
    const auto file = h.dataDir() / "ads_config.json";
    for (const auto& c : cases) {
        {
            // The inner block closes the stream, so the text is on disk before ReadFile opens the
            // file. Truncating drops the previous case's text.
            std::ofstream f(file, std::ios::trunc);
            f << "{\"CooldownBetweenInterstitials\": " << c.value << "}";
        }
        MAXCustomSettings s;
        // None of the inputs is 7, so finding it afterwards proves the earlier setting was kept.
        s.CooldownBetweenInterstitials = 7;
        // A refused cooldown does not fail the read: the file is still accepted and only that one
        // value is passed over.
        EXPECT_TRUE(MAXCustomSettings::ReadFile(file, s)) << c.value;
        EXPECT_EQ(s.CooldownBetweenInterstitials, c.expected) << c.value;
    }
}
