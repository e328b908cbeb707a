/*
 * Runs the analytics code inside the engine's test harness and checks what it leaves behind: JSON
 * lines in outbox files under the harness data directory, and lines in the log. Control enters
 * through EventBus events, through the manager's static calls or by calling a component directly.
 * Stage reports depend on an earlier level start, since they are filed under its level number. The
 * fixture sets up an initialised manager with a client and one sender; the last two tests build
 * their own objects instead, to follow an ad network's start and its paid impressions into the
 * analytics.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/testing/Harness.h"
#include "game/ads/AdInfo.h"
#include "game/analytics/AnalyticsManager.h"
#include "game/analytics/AppMetricaComp.h"
#include "game/analytics/AppMetricaEventSender.h"
#include "game/analytics/AppsFlyerComp.h"
#include "game/analytics/FirebaseComp.h"
#include "game/ads/AdsManager.h"
#include "game/ads/AppLovinComp.h"
#include "game/core/EventBus.h"
#include "game/core/LevelLoader.h"
#include "game/core/StageLoader.h"
#include "game/stages/tattoo/TattooMachineSpeedBoosterButton.h"

namespace {

using nlohmann::ordered_json;

// A map with a value of another type does not compile.
static_assert(!std::is_constructible_v<ParamMap::Item, std::string, std::vector<int>>);
static_assert(!std::is_constructible_v<ParamMap::Item, std::string, ordered_json>);
// The positive case shows that the two refusals above come from the value's type, not from Item
// rejecting whatever it is given.
static_assert(std::is_constructible_v<ParamMap::Item, std::string, SharePopupCallPath>);

// GoogleTest builds a new fixture object for each test, so each gets its own harness. The two
// pointers do not own their components: once a test destroys the GameObject, the pointer must not
// be used again.
struct Analytics : ::testing::Test {
    engine::testing::Harness h;
    AppMetricaComp* metrica = nullptr;
    AppMetricaEventSender* sender = nullptr;

    void SetUp() override {
        auto* go = engine::GameObject::Create("AnalyticsManager");
        go->AddComponent<AnalyticsManager>();
        // The client has to be on the same object before Init() runs. A manager initialised
        // without one logs AppMetrica as not initialised, as a later test shows with a bare
        // object.
        metrica = go->AddComponent<AppMetricaComp>();
        go->GetComponent<AnalyticsManager>()->Init();
        sender = engine::GameObject::Create("Sender")->AddComponent<AppMetricaEventSender>();
    }
    // The events written to the AppMetrica outbox, with their parameters.
    std::vector<std::pair<std::string, ordered_json>> Sent() const {
        // The file is read again on each call and its order is kept, so sent[0] is the oldest
        // event. If nothing was written and the file does not exist, the loop never runs and the
        // result is empty.
        std::vector<std::pair<std::string, ordered_json>> out;
        std::ifstream in(h.dataDir() / "analytics" / "appmetrica.jsonl");
        std::string line;
        while (std::getline(in, line)) {
            // With exceptions switched off, a line that does not parse gives a discarded value.
            // That is not an object, so the next check skips it along with entries of other types.
            auto j = ordered_json::parse(line, nullptr, false);
            if (j.is_object() && j.value("type", "") == "event") out.emplace_back(j["event"], j["params"]);
        }
        return out;
    }
};

TEST_F(Analytics, LevelTwelveFinishedAfter61Point8SecondsWithCount15) {
    // Both values are stored before the loader is created, so it can find them from its first
    // frame on.
    engine::PlayerPrefs::SetInt("level_number", 12);
    engine::PlayerPrefs::SetInt("level_count", 15);
    engine::GameObject::Create("LevelLoader")->AddComponent<LevelLoader>();
    // This second lies before the level start and must not count: 61.8 s is reported as 61sec.,
    // whereas 62.8 s would give 62sec. The fraction is cut off, not rounded.
    h.RunSeconds(1);
    EventBus::OnStartLevelDataSended.Raise();
    h.RunSeconds(61.8);
    EventBus::OnFinishLevelDataSended.Raise(true);
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].first, "Level_Finish");
    // A braced list whose items are all pairs starting with a string becomes a JSON object, so
    // level_random is an object with one key. The ordered type keeps the keys as written, and the
    // comparison of dumps relies on that.
    const ordered_json expected = {{"12_Level",
                                    {{"level_number", 12},
                                     {"level_count", 16},
                                     {"level_loop", 16},
                                     {"level_random", {{"no", 12}}},
                                     {"level_type", "normal"},
                                     {"game_mode", "classic"},
                                     {"result", "win"},
                                     {"time", "61sec."}}}};
    EXPECT_EQ(sent[1].second.dump(), expected.dump());  // keys in this order
    // The start carries the stored count of 15, while the finish of the won level already carries
    // 16.
    EXPECT_EQ(sent[0].second["12_Level"]["level_count"], 15);
}

TEST_F(Analytics, TheLoadersReportToTheNewestLiveSenderAndDropReportsWithoutOne) {
    // Now two senders are alive, the fixture's and this one. Destroying the older must not clear
    // the registration that the newer has taken over.
    auto* newer = engine::GameObject::Create("NewerSender")->AddComponent<AppMetricaEventSender>();
    engine::Object::DestroyImmediate(sender->gameObject());  // the older one leaving keeps the newer
    engine::PlayerPrefs::SetInt("level_number", 4);
    engine::GameObject::Create("LevelLoader")->AddComponent<LevelLoader>();
    h.RunSeconds(1);
    EventBus::OnStartLevelDataSended.Raise();
    // The number 4 comes from the stored level, so finding it here shows that the loader's start
    // report went to this sender.
    EXPECT_EQ(newer->levelNumber(), 4);
    engine::Object::DestroyImmediate(newer->gameObject());
    EventBus::OnFinishLevelDataSended.Raise(true);  // no sender: dropped, never a freed one
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].first, "Level_Start");
}

TEST_F(Analytics, StageEventsWaitForALevelStartAndCarryItsNumber) {
    // No level has started, so there is no number to file the stage under. The report is dropped
    // and not queued: the count of three below is one level start plus the two later stage events.
    sender->SendStageStartDataEvent(1, "SketchStage");
    EXPECT_TRUE(Sent().empty());
    sender->SendLevelStartDataEvent(7, 6);
    sender->SendStageStartDataEvent(1, "SketchStage");
    // A stage that was not won gets the key "leave" with the level number as its value, here 7.
    // The time is cut to whole seconds, so 12.9 becomes 12.
    sender->SendStageFinishDataEvent(2, "TattooStage", false, 12.9f);
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[1].second.dump(), R"({"7_Level":{"Start":{"SketchStage":{"stage_number":1}}}})");
    EXPECT_EQ(sent[2].second.dump(),
              R"({"7_Level":{"Finish":{"TattooStage":{"stage_number":2,"stage_result":{"leave":7},)"
              R"("stage_time":"TattooStage-Time = 12sec."}}}})");
}

TEST_F(Analytics, PausingDuringTheTattooStageReportsItAsLeft) {
    sender->SendLevelStartDataEvent(3, 2);
    auto* stages = engine::GameObject::Create("StageLoader");
    auto* loader = stages->AddComponent<StageLoader>();
    // Empty inactive children stand in for the stages. They are put straight into the loader's
    // slots before the first stage event is raised.
    for (size_t i = 0; i < 4; ++i) {
        auto* s = engine::GameObject::Create("Stage" + std::to_string(i), stages);
        s->SetActive(false);
        loader->_stages[i] = s;
    }
    EventBus::OnPreStagePreparationStarted.Raise();
    EventBus::OnFirstStageStarted.Raise();
    EventBus::OnNextStageLoaded.Raise();  // now in the tattoo stage
    h.RunSeconds(4.5);
    // Pausing writes a finish event at once, 4.5 s into the stage. Resuming adds no event, since
    // the next entry in the outbox is already the real finish.
    engine::Application::SetPaused(true);
    engine::Application::SetPaused(false);
    h.RunSeconds(2);
    EventBus::OnNextStageLoaded.Raise();
    auto sent = Sent();
    // Indexes 4 and 5 are fixed positions, so an extra event sent earlier in this sequence would
    // shift them and break the checks.
    ASSERT_GE(sent.size(), 6u);
    const auto& paused = sent[4];
    EXPECT_EQ(paused.first, "Stage_Finish");
    EXPECT_EQ(paused.second["3_Level"]["Finish"]["TattooStage"]["stage_result"], (ordered_json{{"leave", 3}}));
    EXPECT_EQ(paused.second["3_Level"]["Finish"]["TattooStage"]["stage_time"], "TattooStage-Time = 4sec.");
    const auto& done = sent[5];
    EXPECT_EQ(done.second["3_Level"]["Finish"]["TattooStage"]["stage_result"], (ordered_json{{"win", 3}}));
    // The pause does not reset the stage clock: 4.5 s before it and 2 s after it make 6.5 s,
    // reported as 6sec. One stage can therefore have a "leave" finish followed by a "win" finish.
    EXPECT_EQ(done.second["3_Level"]["Finish"]["TattooStage"]["stage_time"], "TattooStage-Time = 6sec.");
}

// The share, item and rewarded-money reports are read back where their callers are played
// (the share popup, the pack and ink bars, the money popup); the booster's caller is its button.
TEST_F(Analytics, TappingTheSpeedBoosterReportsItOnceHoweverOftenItIsTapped) {
    auto* canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::ui::Canvas>();
    auto* rect = engine::ui::RectTransform::Create(TattooMachineSpeedBoosterButton::OBJECT_NAME, canvas, {0.5f, 0.5f},
                                                  {0, 0}, {230, 230});
    engine::ui::Image::AddSliced(rect->gameObject(), engine::Color(0.95f, 0.55f, 0.1f, 1), true);
    rect->gameObject()->AddComponent<TattooMachineSpeedBoosterButton>();
    EventBus::OnTattooMachineSpeedBoosterButtonShowed.Raise();  // as the ink bar shows it
    h.RunSeconds(0.5);
    int speedUps = 0;
    // The lambda captures nothing, so it converts to a plain function pointer, and the counter
    // reaches it through the context pointer.
    auto counted = [](void* n) { ++*static_cast<int*>(n); };
    EventBus::OnTattooMachineSpeedIncreased.SubscribeFunction(&speedUps, counted);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(engine::ui::EventSystem::Tap(rect));
        // The taps fall in different frames, so the single report cannot come from several taps
        // being merged within one frame.
        h.Step(2);
    }
    // The counter is a local variable, so the bus must let go of its address before the test
    // returns. The same pointer and function are passed as when subscribing.
    EventBus::OnTattooMachineSpeedIncreased.UnsubscribeFunction(&speedUps, counted);
    EXPECT_EQ(speedUps, 1);
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].first, "Speed_Booster");
    EXPECT_EQ(sent[0].second.dump(), R"({"activated":true})");
}

TEST_F(Analytics, LatencyLabelsFollowTheirRanges) {
    // The input is in milliseconds and the labels are in seconds. The edges do not all work alike:
    // "1-5" still holds 5999, and "5-10" begins at 6000, but 30000 already belongs to "30-40" and
    // 180000 to ">180".
    const std::pair<double, const char*> cases[] = {{0, "<1"},         {999, "<1"},         {1000, "1-5"},
                                                    {5999, "1-5"},     {6000, "5-10"},      {14999, "10-15"},
                                                    {29999, "25-30"},  {30000, "30-40"},    {60000, "60-90"},
                                                    {119999, "90-120"}, {179999, "120-180"}, {180000, ">180"}};
    for (const auto& [ms, label] : cases) EXPECT_EQ(AppMetricaComp::LatencyLabel(ms), label) << ms;
}

TEST_F(Analytics, AdAttributesAndDisplayErrorDefaults) {
    // The connection flag is written as a number, so false becomes 0. The result text is passed
    // through as given.
    EXPECT_EQ(AppMetricaComp::AdAttributes(AdInfo{"get_x3_button", EAdType::REWARDED, false, "canceled"}).Dump(),
              R"({"ad_type":"rewarded","placement":"get_x3_button","connection":0,"result":"canceled"})");
    EXPECT_EQ(AppMetricaComp::AdAttributes(AdInfo{"banner", EAdType::BANNER, true, "available"}).json()["ad_type"],
              "banner");
    EXPECT_EQ(AppMetricaComp::AdAttributes(AdInfo{"x", EAdType::INTER, true, ""}).json()["ad_type"], "interstitial");
    // Empty texts are replaced by defaults: the network becomes "unknown" and the three error
    // fields become the string "NULL", not a JSON null. The placement is kept.
    metrica->ReportAdDisplayError("", "", "", "", "After_Removal_Stencil");
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].second.dump(),
              R"({"network":"unknown","error_message":"NULL","error_code":"NULL","ad_load_failure_info":"NULL",)"
              R"("placement":"After_Removal_Stencil"})");
}

TEST_F(Analytics, EventsWithoutAManagerOrClientAreDroppedWithTheirLogLines) {
    // Removes the fixture's manager, so that the static calls below find none and have to log
    // instead of sending.
    engine::Object::DestroyImmediate(engine::GameObject::Find("AnalyticsManager"));
    AnalyticsManager::CustomEvent("Level_Start", ParamMap{}, true);
    EXPECT_TRUE(h.LogContains("[Quorvel] Analytics Manager doesn't exist!"));
    AnalyticsManager::OnAdNetworkInitialized();
    EXPECT_TRUE(h.LogContains("[Quorvel] Error in initializing Analytics! It doesn't exist on Scene!"));
    auto* go = engine::GameObject::Create("Bare");
    // This manager has no client components, so the next calls take the paths for a missing
    // client.
    auto* manager = go->AddComponent<AnalyticsManager>();
    AnalyticsManager::CustomEvent("Level_Start", ParamMap{}, true);
    EXPECT_TRUE(h.LogContains("[Quorvel] AppMetrica was not initialized!"));
    manager->Init();
    EXPECT_TRUE(h.LogContains("[Quorvel] AppMetrica is NOT INITIALIZED!"));
    EXPECT_TRUE(h.LogContains("[Quorvel] AppsFlyer is NOT INITIALIZED!"));
    // The first Init() counts as done although it found no client, so this one is reported as a
    // repeat.
    manager->Init();
    EXPECT_TRUE(h.LogContains("[Quorvel] Analytics is trying to initialize for the second time."));
    // Built as a local variable, without a GameObject and without a manager to initialise it, so
    // it has no client instance to send through.
    AppMetricaComp loose;
    loose.SendCustomEvent("x", nullptr, false);
    EXPECT_TRUE(h.LogContains("YandexMetrica instance is null"));
}

TEST_F(Analytics, DeviceLogListsTheTopLevelEntries) {
    metrica->bLogEventsOnDevice = true;
    // Null parameters are allowed: the log line simply ends after "params: ". With parameters,
    // each entry follows on its own line as "key: value".
    metrica->SendCustomEvent("Rate_Us", nullptr, false);
    EXPECT_TRUE(h.LogContains("Event: Rate_Us and params: "));
    metrica->RateUs(4);
    EXPECT_TRUE(h.LogContains("Event: rate_us and params: \nrate_result: 4"));
}

}  // namespace

namespace {

// Unlike Sent(), this keeps all lines, including those that fail to parse. Calling value() on such
// an entry throws, so a broken line fails the test instead of being passed over.
std::vector<nlohmann::ordered_json> Lines(const std::filesystem::path& file) {
    std::vector<nlohmann::ordered_json> out;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) out.push_back(nlohmann::ordered_json::parse(line, nullptr, false));
    return out;
}

TEST(AnalyticsStart, TheAdNetworksStartInitialisesTheAnalyticsOnce) {
    // The Analytics fixture is not used here because it calls Init() itself, and this test must
    // see the ad network's start do that.
    engine::testing::Harness h;
    AnalyticsManager::ListenToAdNetwork();
    AnalyticsManager::ListenToAdNetwork();  // the start-up scene may be built again
    auto* analytics = engine::GameObject::Create("AnalyticsManager");
    auto* manager = analytics->AddComponent<AnalyticsManager>();
    analytics->AddComponent<AppMetricaComp>();
    auto* ads = engine::GameObject::Create("AdsManager");
    // The object stays inactive while its components are added and the key is set, so they wake
    // with the settings in place.
    ads->SetActive(false);
    auto* network = ads->AddComponent<AppLovinComp>();
    auto* adsManager = ads->AddComponent<AdsManager>();
    adsManager->CustomSettings.SDKKey = "test-key";
    ads->SetActive(true);
    ASSERT_TRUE(h.RunUntil([&] { return network->bInitialized; }, 5));
    EXPECT_TRUE(manager->initialized());
    EXPECT_TRUE(h.LogContains("[Quorvel] AppMetrica is INITIALIZED!"));
    EXPECT_FALSE(h.LogContains("Analytics is trying to initialize for the second time"));
}

TEST(AdRevenue, PaidImpressionsGoToFirebaseAndAppsFlyerAndZeroRevenueIsIgnored) {
    engine::testing::Harness h;
    auto* go = engine::GameObject::Create("Analytics");
    auto* firebase = go->AddComponent<FirebaseComp>();
    auto* flyer = go->AddComponent<AppsFlyerComp>();
    flyer->AppsFlyerDevKey = "dev-key";
    flyer->Init();
    // Firebase is not ready at once, so frames are run until it is, for at most 2 seconds, before
    // any revenue is raised.
    ASSERT_TRUE(h.RunUntil([&] { return firebase->initialized(); }, 2));
    EXPECT_TRUE(h.LogContains("Analytics exist"));
    AdNetworkAdInfo paid{"NetA", "inter-1", "INTER", "Before_Cleaning", "", 0.25, 0};
    AppLovinComp::OnAdRevenueReport.Raise(paid);
    // A copy that differs in its revenue alone, so that nothing else can explain why it is left
    // out.
    AdNetworkAdInfo unpaid = paid;
    unpaid.Revenue = 0;
    AppLovinComp::OnAdRevenueReport.Raise(unpaid);
    std::vector<nlohmann::ordered_json> events;
    for (auto& j : Lines(h.dataDir() / "analytics" / "firebase.jsonl"))
        if (j.value("type", "") == "event") events.push_back(j);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["params"].dump(),
              R"({"ad_platform":"AppLovin","ad_source":"NetA","ad_unit_name":"inter-1","ad_format":"INTER",)"
              R"("value":0.25,"currency":"USD"})");
    EXPECT_TRUE(h.LogContains("[Quorvel] Revenue logged"));
    int revenues = 0;
    for (auto& j : Lines(h.dataDir() / "analytics" / "appsflyer.jsonl"))
        if (j.value("type", "") == "ad_revenue") {
            // The count matters because the check inside the loop would pass unnoticed if no
            // revenue entry had been written.
            ++revenues;
            EXPECT_EQ(j["additionalParameters"]["custom_AdUnitIdentifier"], "inter-1");
        }
    EXPECT_EQ(revenues, 1);
}

}  // namespace
