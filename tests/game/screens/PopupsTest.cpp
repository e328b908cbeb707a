/*
 * Exercises the settings, gift, warning and ad break screens as they work together over the event
 * bus. ScreensScene installs the screens and offers taps and look-ups by object name; the fixtures
 * add what a group of tests needs, such as a wallet, analytics and a simulated ad network.
 * Anything read at start-up, like preferences or the ad network's behaviour, has to be set before
 * the scene is built. After that the tests raise events or tap, advance simulated time, and check
 * scales, stored values, logs and recorded haptics.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/platform/AdNetwork.h"
#include "engine/platform/Browser.h"
#include "engine/platform/Haptics.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/testing/Harness.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/ads/AdsManager.h"
#include "game/ads/AppLovinComp.h"
#include "game/analytics/AnalyticsManager.h"
#include "game/analytics/AppMetricaComp.h"
#include "game/analytics/AppMetricaEventSender.h"
#include "game/audio/Audio.h"
#include "game/catalog/Wallet.h"
#include "game/core/EventBus.h"
#include "game/screens/ScreensInstall.h"
#include "game/screens/SettingsIcons.h"
#include "ScreensTestSupport.h"

using engine::GameObject;
using engine::PlayerPrefs;
using nlohmann::ordered_json;
namespace ui = engine::ui;

namespace {

// The game scene's screens with the owners of the settings (sound router, haptics).
class ScreensScene {
public:
    explicit ScreensScene(engine::testing::Harness& h) : _h(h) {
        // Sound and haptics are installed before the screens whose switches control them.
        GameObject* audio = GameObject::Create("Audio");
        audio->AddComponent<Audio>();
        InstallHaptics();
        canvas = screens_test::MakeCanvas();
        objects = InstallScreens(*canvas);
        // The level opens the curtain before anything can be tapped.
        EventBus::OnCurtainStateSetted.Raise(CurtainControllerState::Hide);
        h.RunSeconds(1.1);
    }
    // Taps a widget by its object name, through the event system, and lets the frame run.
    void Tap(const char* name) {
        GameObject* go = screens_test::FindAny(name);
        ASSERT_NE(go, nullptr) << name;
        // A refused tap prints the last log line with the failure. An empty log is checked first,
        // since back() needs at least one entry.
        EXPECT_TRUE(ui::EventSystem::Tap(go->GetComponent<ui::RectTransform>()))
            << name << ": " << (_h.Logs().empty() ? "" : _h.Logs().back());
        _h.Step();
    }
    GameObject* Find(const char* name) { return screens_test::FindAny(name); }
    // The object must exist, because nothing here checks for null; Active below treats a missing
    // one as not active.
    float Scale(const char* name) { return Find(name)->transform()->localScale().x; }
    bool Active(const char* name) {
        GameObject* go = Find(name);
        return go && go->activeInHierarchy();
    }

    GameObject* canvas = nullptr;
    ScreenObjects objects;

private:
    engine::testing::Harness& _h;
};

// Counts the preset events since the history was last cleared; other kinds of haptics are left
// out.
int HapticPresets() {
    int n = 0;
    for (const auto& e : engine::Haptics::History()) n += e.kind == engine::Haptics::Event::Kind::Preset ? 1 : 0;
    return n;
}

// Holds only the harness, because the tests store preferences or vary the setup before they build
// a ScreensScene themselves.
struct SettingsTest : ::testing::Test {
    engine::testing::Harness h;
};

TEST_F(SettingsTest, TogglesShowTheStoredStateChangeItAndKeepItAcrossARestart) {
    PlayerPrefs::SetInt("Music", 1);
    PlayerPrefs::SetInt("Haptic", 0);
    {
        ScreensScene s(h);
        // The pictures come in pairs, off before on: 0 and 1 for music, 2 and 3 for sounds, 4 and
        // 5 for vibration. A stored 1 means off for all three, and the missing "Sounds" value
        // counts as on.
        const auto pictures = SettingsIcons::TogglePictures();
        auto picture = [&](const char* name) { return s.Find(name)->GetComponent<ui::Image>()->sprite; };
        EXPECT_EQ(picture("MusicButton"), pictures[0]);  // muted
        EXPECT_EQ(picture("SoundsButton"), pictures[3]);
        EXPECT_EQ(picture("HapticButton"), pictures[5]);

        EventBus::OnSettingsButtoActivityChanged.Raise(true);
        h.RunSeconds(0.8);
        EXPECT_FLOAT_EQ(s.Scale("SettingsButton"), 1.0f);
        s.Tap("SettingsButton");
        h.RunSeconds(1.5);
        ASSERT_TRUE(s.Active("SettingsFrame"));

        struct Case {
            const char* button;
            const char* key;
            int pictureAfter;
            int storedAfter;
        };
        // Each tap flips the stored value: Music 1 to 0, Sounds from nothing stored to 1, Haptic 0
        // to 1. The picture must follow in the same tap.
        for (const Case& c : {Case{"MusicButton", "Music", 1, 0}, Case{"SoundsButton", "Sounds", 2, 1},
                              Case{"HapticButton", "Haptic", 4, 1}}) {
            s.Tap(c.button);
            EXPECT_EQ(picture(c.button), pictures[static_cast<size_t>(c.pictureAfter)]) << c.button;
            EXPECT_EQ(PlayerPrefs::GetInt(c.key, -1), c.storedAfter) << c.button;
        }
        // Vibration is off now: the next presses are not felt; switching it back on is.
        engine::Haptics::ClearHistory();
        s.Tap("MusicButton");
        EXPECT_EQ(HapticPresets(), 0);
        s.Tap("HapticButton");
        EXPECT_EQ(HapticPresets(), 1);
        s.Tap("HapticButton");  // off again; music was muted again above
    }
    // The scene is gone by now, so what follows can come only from the stored preferences. Music
    // was flipped twice, 1 to 0 to 1, and Haptic three times, 0 to 1 to 0 to 1.
    h.Restart();
    // The fallback of -1 tells a missing key from a stored 0 or 1.
    EXPECT_EQ(PlayerPrefs::GetInt("Music", -1), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Sounds", -1), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Haptic", -1), 1);
    ScreensScene again(h);
    const auto pictures = SettingsIcons::TogglePictures();
    EXPECT_EQ(again.Find("SoundsButton")->GetComponent<ui::Image>()->sprite, pictures[2]);
    EXPECT_EQ(again.Find("HapticButton")->GetComponent<ui::Image>()->sprite, pictures[4]);
}

TEST_F(SettingsTest, ASettingOfAnotherTypeIsLoggedAndCountsAsOn) {
    PlayerPrefs::SetString("Sounds", "off");
    PlayerPrefs::SetInt("Music", 7);  // any non-zero integer is muted
    ScreensScene s(h);
    EXPECT_TRUE(h.LogContains("Settings: \"Sounds\" in the preference store is not an integer; it counts as on"));
    EXPECT_FALSE(s.objects.settings->isMuteSounds());
    EXPECT_TRUE(s.objects.settings->isMuteMusic());
}

TEST_F(SettingsTest, ClosingWhileTheButtonsPopInLeavesThemAllAtZeroForTheNextOpening) {
    ScreensScene s(h);
    EventBus::OnSettingsButtoActivityChanged.Raise(true);
    h.RunSeconds(0.8);
    s.Tap("SettingsButton");
    h.RunSeconds(0.45);  // the first toggles are on their way in, the close button is not up yet
    // The back press is only queued here; the next step delivers it.
    engine::Input::QueueBack();
    h.Step();
    EXPECT_FALSE(s.objects.settings->isOpen());
    // A pop-in still running would have time to raise a button again in this second, so the zeros
    // below show that closing stopped them.
    h.RunSeconds(1.0);
    for (const char* name : {"MusicButton", "SoundsButton", "HapticButton", "PrivacyButton"})
        EXPECT_EQ(s.Scale(name), 0.0f) << name;
    EXPECT_FALSE(s.Active("SettingsFrame"));
    EXPECT_FALSE(s.Active("SettingsDimmer"));
    EXPECT_TRUE(h.LogContains("Popup closed: SettingsPopup"));
}

// The gear keeps out of the way of what covers the screen, and of the requests made meanwhile.
TEST_F(SettingsTest, TheGearHidesWhileAPanelCoversTheScreenAndThenDoesWhatWasLastAsked) {
    struct Case {
        const char* name;
        bool shownBefore;
        bool askedWhileCovered;  // the last request made while the panel is up (none when equal to before)
        float scaleCovered, scaleAfter;
    } cases[] = {
        {"shown, covered, uncovered", true, true, 0, 1},
        {"asked to show while covered", false, true, 0, 1},
        {"asked to hide while covered", true, false, 0, 0},
    };
    // In the second row the gear is hidden at first, is asked for while covered, stays at 0 and
    // grows to 1 once the cover goes. In the third it is dismissed while covered, so it stays at 0
    // afterwards.
    for (const Case& c : cases) {
        ScreensScene s(h);
        GameObject* cover = GameObject::Create("Cover", s.canvas);
        cover->SetActive(false);
        // The settings screen is given the cover as one more panel to watch; switching it on and
        // off is all the test does to it.
        s.objects.settings->_coveringPanels.emplace_back(cover);
        EventBus::OnSettingsButtoActivityChanged.Raise(c.shownBefore);
        h.RunSeconds(0.8);
        cover->SetActive(true);
        h.RunSeconds(0.2);
        if (c.askedWhileCovered != c.shownBefore) EventBus::OnSettingsButtoActivityChanged.Raise(c.askedWhileCovered);
        h.RunSeconds(0.8);
        EXPECT_FLOAT_EQ(s.Scale("SettingsButton"), c.scaleCovered) << c.name;
        cover->SetActive(false);
        h.RunSeconds(0.8);
        EXPECT_FLOAT_EQ(s.Scale("SettingsButton"), c.scaleAfter) << c.name;
        // All rows share one harness, so each takes its objects down; otherwise the next look-up
        // by name could find the old ones. The cover goes first because it is a child of the
        // canvas and would be destroyed along with it.
        engine::Object::DestroyImmediate(cover);
        for (GameObject* go : {s.canvas, s.Find("ScreensCanvas"), s.Find("FadeCanvas"), s.Find("CurtainCanvas")})
            if (go) engine::Object::DestroyImmediate(go);
    }
}

TEST_F(SettingsTest, TheGearHidesUnderAnotherPopupButStaysUnderItsOwn) {
    ScreensScene s(h);
    EventBus::OnSettingsButtoActivityChanged.Raise(true);
    h.RunSeconds(0.8);
    s.Tap("SettingsButton");
    h.RunSeconds(1.5);
    // The gear stays at full size under the settings popup, which it opened itself; the warning
    // popup further down sends it away.
    EXPECT_FLOAT_EQ(s.Scale("SettingsButton"), 1.0f);
    s.Tap("SettingsCloseButton");
    h.RunSeconds(0.5);
    EventBus::OnWarningPopupShowed.Raise(WarningPopupType::TattooLocked);
    h.RunSeconds(0.5);
    EXPECT_FLOAT_EQ(s.Scale("SettingsButton"), 0.0f);
    s.Tap("WarningOkButton");
    h.RunSeconds(1.0);
    EXPECT_FLOAT_EQ(s.Scale("SettingsButton"), 1.0f);
}

TEST_F(SettingsTest, ThePrivacyLinkOpensOnlyAPlainWebAddress) {
    struct Case {
        const char* url;
        bool opened;
    };
    for (const Case c : {Case{"https://salon.example.org/privacy", true}, Case{"", false},
                         Case{"file:///etc/passwd", false}, Case{"javascript:alert(1)", false}}) {
        ScreensScene s(h);
        s.objects.settings->_privacyURL = c.url;
        // The history is cleared in each pass, so the count below is that of one tap: 1 for the
        // https address, 0 for the others.
        engine::Browser::ClearHistory();
        s.objects.settings->OpenPopup();
        h.RunSeconds(1.5);
        s.Tap("PrivacyButton");
        EXPECT_EQ(engine::Browser::Opened().size(), c.opened ? 1u : 0u) << c.url;
        s.objects.settings->ClosePopup();
        h.RunSeconds(0.3);
        // Removes this pass's popup, so that the next tap on "PrivacyButton" finds the new one.
        GameObject::DestroyImmediate(s.Find("ScreensCanvas"));
    }
}

// The gift popup with a real ad manager on the simulated network, a wallet and the analytics.
struct GiftTest : ::testing::Test {
    engine::testing::Harness h;
    // Points at the object owned by scene and stays null until Build has run.
    ScreensScene* s = nullptr;
    std::unique_ptr<ScreensScene> scene;
    screens_test::BusRecorder bus;

    // Builds the scene once the test has set the ad network up.
    void Build() {
        GameObject* analytics = GameObject::Create("AnalyticsManager");
        analytics->AddComponent<AnalyticsManager>();
        analytics->AddComponent<AppMetricaComp>();
        analytics->GetComponent<AnalyticsManager>()->Init();
        GameObject::Create("Sender")->AddComponent<AppMetricaEventSender>();
        GameObject::Create("Wallet")->AddComponent<Wallet>();
        GameObject* ads = GameObject::Create("AdsManager");
        // The object is inactive while its components and ad ids are filled in, so the ad manager
        // starts with the settings complete.
        ads->SetActive(false);
        ads->AddComponent<AppLovinComp>();
        AdsManager* manager = ads->AddComponent<AdsManager>();
        manager->CustomSettings.SDKKey = "test-key";
        manager->CustomSettings.InterstitialID = "inter";
        manager->CustomSettings.RewardedID = "rewarded";
        manager->CustomSettings.BannerID = "banner";
        ads->SetActive(true);
        scene = std::make_unique<ScreensScene>(h);
        s = scene.get();
    }
    void OpenAndWaitForAd() {
        Build();
        // The popup is opened only when a rewarded ad is loaded, so the tap on the watch button
        // has one to play.
        ASSERT_TRUE(h.RunUntil([] { return AdsManager::Ready() && AdsManager::HasLoadedAd(EAdType::REWARDED); }, 5));
        EventBus::OnMoneyForRewardedAdPopupShowed.Raise(MoneyForRewardedAdPopupCallPath::Pack);
        h.RunSeconds(1.0);
    }
    // Reads the analytics file, one JSON object per line, and returns the parameters of the gift
    // events in the order they were written. A missing file gives an empty list.
    std::vector<ordered_json> GiftEvents() const {
        std::vector<ordered_json> out;
        std::ifstream in(h.dataDir() / "analytics" / "appmetrica.jsonl");
        std::string line;
        while (std::getline(in, line)) {
            // The last argument turns exceptions off: a broken line becomes a discarded value,
            // which is no object and is skipped.
            auto j = ordered_json::parse(line, nullptr, false);
            if (j.is_object() && j.value("event", "") == "Money_For_Rewarded_Ad") out.push_back(j["params"]);
        }
        return out;
    }
};

TEST_F(GiftTest, AnAdWatchedToTheEndPaysFiftyAndClosesThePopupAndTheWarning) {
    OpenAndWaitForAd();
    EXPECT_TRUE(s->Active("GiftFrame"));
    EXPECT_FLOAT_EQ(s->Scale("GiftFrame"), 1.0f);
    const int before = Wallet::Money();
    s->Tap("WatchAdButton");
    // A warning raised elsewhere while the ad plays goes with the gift.
    EventBus::OnWarningPopupShowed.Raise(WarningPopupType::AdsAreNotLoaded);
    // The gift closes itself when the ad has been watched, so its closing marks the end of the ad;
    // 30 s is the limit for that.
    ASSERT_TRUE(h.RunUntil([&] { return !s->objects.gift->isOpen(); }, 30));
    h.RunSeconds(0.3);
    EXPECT_EQ(Wallet::Money(), before + 50);
    EXPECT_FALSE(s->Active("GiftFrame"));
    EXPECT_FALSE(s->objects.warning->isShowing());
    const auto sent = GiftEvents();
    // One event for the opening and one for the payment; both are keyed by the place that asked
    // for the popup, here Pack.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], ordered_json::parse(R"({"Pack":{"Popup_Open":"open_from_Pack"}})"));
    EXPECT_EQ(sent[1], ordered_json::parse(R"({"Pack":{"AdViewed":"+50"}})"));
}

TEST_F(GiftTest, AnAdClosedEarlyPaysNothingReportsNotViewedAndLeavesThePopupOpen) {
    // Set before the scene is built, because the ad is loaded during OpenAndWaitForAd.
    engine::AdNetwork::config().rewardedOutcome = engine::AdSimulatorConfig::RewardedOutcome::CloseEarly;
    OpenAndWaitForAd();
    const int before = Wallet::Money();
    s->Tap("WatchAdButton");
    // The popup stays open in this case, so the end of the ad is recognised by the log line
    // instead.
    ASSERT_TRUE(h.RunUntil([&] { return h.LogContains("Gift ad closed before its end: no gift"); }, 30));
    EXPECT_EQ(Wallet::Money(), before);
    EXPECT_TRUE(s->objects.gift->isOpen());
    EXPECT_FALSE(s->objects.warning->isShowing());
    const auto sent = GiftEvents();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1], ordered_json::parse(R"({"Pack":{"AdNotViewed":"+0"}})"));
}

TEST_F(GiftTest, AnAdThatCannotBeShownWarnsAndTheNextTryMayFollowAtOnce) {
    // Rewarded ads fail to load in this test. It therefore calls Build directly, as the wait in
    // OpenAndWaitForAd would never be met.
    engine::AdNetwork::config().rewarded.failNextLoads = -1;
    Build();
    h.RunSeconds(1.0);
    EventBus::OnMoneyForRewardedAdPopupShowed.Raise(MoneyForRewardedAdPopupCallPath::Pack);
    h.RunSeconds(1.0);
    s->Tap("WatchAdButton");
    EXPECT_TRUE(s->objects.warning->isShowing());
    EXPECT_TRUE(s->objects.gift->isOpen());
    EXPECT_TRUE(h.LogContains("Gift ad could not be shown"));
    h.RunSeconds(0.3);
    s->Tap("WarningOkButton");
    EXPECT_FALSE(s->objects.warning->isShowing());
    // The second try comes straight after the first warning is dismissed and must warn again, so a
    // failed try leaves the button working.
    s->Tap("WatchAdButton");
    EXPECT_TRUE(s->objects.warning->isShowing());
    // Closing by its own button still works: the player is never stuck behind the dimmer.
    s->Tap("WarningOkButton");
    h.RunSeconds(0.3);
    s->Tap("GiftCloseButton");
    h.RunSeconds(0.3);
    EXPECT_FALSE(s->Active("GiftDimmer"));
    // Only the opening was reported: an ad that could not be shown is not counted as one closed
    // early.
    EXPECT_EQ(GiftEvents().size(), 1u);
}

TEST_F(GiftTest, BackClosesTheTopPopupFirstAndWithNoneOpenDoesNothing) {
    Build();
    EventBus::OnMoneyForRewardedAdPopupShowed.Raise(MoneyForRewardedAdPopupCallPath::Pack);
    // The warning is raised after the gift and so lies on top; the first back press closes it and
    // the second closes the gift.
    EventBus::OnWarningPopupShowed.Raise(WarningPopupType::TattooLocked);
    h.RunSeconds(1.0);
    engine::Input::QueueBack();
    h.Step();
    EXPECT_FALSE(s->objects.warning->isShowing());
    EXPECT_TRUE(s->objects.gift->isOpen());
    engine::Input::QueueBack();
    h.Step();
    EXPECT_FALSE(s->objects.gift->isOpen());
    // The earlier presses may have logged the same words, so the log is cleared to judge the third
    // press alone.
    h.ClearLogs();
    engine::Input::QueueBack();
    h.Step();
    EXPECT_FALSE(h.LogContains("Back button closes"));
}

// The harness is declared before the scene because members are built in that order and the scene
// needs it.
struct WarningAndBreakTest : ::testing::Test {
    engine::testing::Harness h;
    ScreensScene s{h};
};

TEST_F(WarningAndBreakTest, AStrayHideIsNotFeltAndTheMessageFollowsTheType) {
    engine::Haptics::ClearHistory();
    // No warning is showing, so this hide must not be felt.
    EventBus::OnWarningPopupHided.Raise();
    EXPECT_EQ(HapticPresets(), 0);
    EventBus::OnWarningPopupShowed.Raise(WarningPopupType::AdsAreNotLoaded);
    EXPECT_EQ(s.objects.warning->_title->text(), "Ads didn't load\ncheck your Internet connection and try again");
    EventBus::OnWarningPopupShowed.Raise(WarningPopupType::TattooLocked);
    EXPECT_EQ(s.objects.warning->_title->text(), "Tattoo is available on another skin area");
    // Each showing is felt once, including the second, which replaces the text of a warning that
    // is already open.
    EXPECT_EQ(HapticPresets(), 2);
}

TEST_F(WarningAndBreakTest, TheAdBreakCountsThreeSecondsAndItsSliderIsFullWhenItGoes) {
    EXPECT_FALSE(s.Active("AdsBreakPanel"));
    EventBus::ActivateAdsBreakPanel.Raise();
    // The panel is only switched off when the break ends, so this pointer can still be read
    // afterwards.
    auto* slider = s.objects.adsBreak->m_breakSlider.get();
    EXPECT_TRUE(s.Active("AdsBreakPanel"));
    EXPECT_EQ(slider->value(), 0.0f);
    h.RunSeconds(1.5);
    EXPECT_GT(slider->value(), 0.3f);
    EXPECT_LT(slider->value(), 0.95f);
    // With 1.5 of the 3 s left the countdown reads 2.
    EXPECT_EQ(s.objects.adsBreak->m_countdownText->text(), "2");
    // 1.5 + 1.4 = 2.9 s, just before the end; the next 0.2 s pass the 3 s mark and the panel goes.
    h.RunSeconds(1.4);
    EXPECT_TRUE(s.Active("AdsBreakPanel"));
    h.RunSeconds(0.2);
    EXPECT_FALSE(s.Active("AdsBreakPanel"));
    EXPECT_EQ(slider->value(), 1.0f);
    // It stays subscribed while hidden: the next break counts again.
    EventBus::ActivateAdsBreakPanel.Raise();
    EXPECT_TRUE(s.Active("AdsBreakPanel"));
}

}  // namespace
