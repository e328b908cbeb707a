/*
 * Checks the AppMetrica, Firebase and AppsFlyer clients by what they leave on disk: a JSON-lines
 * journal per client in the analytics folder of the harness's data directory. A test builds a
 * Harness, makes static calls on a client, then reads the journal back and compares it line by
 * line, so the order of calls in the test is the order of lines expected. Callbacks are the
 * exception to this direct path: they arrive only once the harness steps a frame. Parameters are
 * held as ordered_json because key order is part of what is checked.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/WallClock.h"
#include "engine/platform/AppMetricaClient.h"
#include "engine/platform/AppsFlyerClient.h"
#include "engine/platform/FirebaseAnalyticsClient.h"
#include "engine/testing/Harness.h"

using namespace engine;
using ojson = nlohmann::ordered_json;

namespace {

// A file that cannot be opened yields an empty vector, because the first getline fails at once, so
// the size checks in the tests also prove that the journal exists. A blank or malformed line makes
// parse throw, which fails the test.
std::vector<ojson> ReadLines(const std::filesystem::path& path) {
    std::vector<ojson> out;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) out.push_back(ojson::parse(line));
    return out;
}

// Returns the keys in the order they were inserted, which holds only for ordered_json. The default
// nlohmann::json sorts them, and level_count would then come before level_number.
std::vector<std::string> Keys(const ojson& o) {
    std::vector<std::string> k;
    for (auto it = o.begin(); it != o.end(); ++it) k.push_back(it.key());
    return k;
}

}  // namespace

TEST(AppMetricaClient, EventsKeepTheirParameterOrderAndFlushesAreRecorded) {
    engine::testing::Harness h;
    // The clock is pinned so the ts field can be compared as exact text. Parse's result is
    // dereferenced unchecked, so the literal must be a valid timestamp.
    WallClock::Set(*WallClock::Parse("2026-03-01T10:00:00Z"));
    ojson params;
    // Indexing a null value turns it into an object, so these assignments build the nesting as
    // they go, and the order of first assignment becomes the key order checked below.
    params["12_Level"]["level_number"] = 12;
    params["12_Level"]["level_count"] = 16;
    params["12_Level"]["level_loop"] = 16;
    params["12_Level"]["level_random"]["no"] = 12;
    params["12_Level"]["result"] = "win";
    params["12_Level"]["time"] = "61sec.";
    AppMetricaClient::ReportEvent("Level_Finish", params);
    AppMetricaClient::SendEventsBuffer();
    // nlohmann reads a braced list of string-keyed pairs as an object, so this is {"activated":
    // true} and not an array.
    AppMetricaClient::ReportEvent("Speed_Booster", ojson{{"activated", true}});
    AppMetricaClient::ReportEvent("Empty", nullptr);

    auto lines = ReadLines(h.dataDir() / "analytics" / "appmetrica.jsonl");
    // Three events and one flush: the flush gets its own line between the first and second event.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(Keys(lines[0]), (std::vector<std::string>{"ts", "type", "event", "params"}));
    EXPECT_EQ(lines[0]["ts"], "2026-03-01T10:00:00.000Z");
    EXPECT_EQ(lines[0]["event"], "Level_Finish");
    // Comparing the dumped text catches a reordered key, a changed value and a changed number
    // format together.
    EXPECT_EQ(lines[0]["params"].dump(), params.dump()) << "exactly as received, key order kept";
    EXPECT_EQ(Keys(lines[0]["params"]["12_Level"]),
              (std::vector<std::string>{"level_number", "level_count", "level_loop", "level_random", "result", "time"}));
    EXPECT_EQ(lines[1]["type"], "buffer_flushed");
    // Only Level_Finish had been reported when the buffer was sent, so the flush counts 1, not the
    // 3 events of the whole test.
    EXPECT_EQ(lines[1]["events"], 1);
    EXPECT_EQ(lines[2]["params"]["activated"], true);
    // The null parameters passed with "Empty" are written as an empty object.
    EXPECT_TRUE(lines[3]["params"].is_object() && lines[3]["params"].empty());
}

TEST(AppMetricaClient, RevenueAndProfileAttributesGoToTheSameFile) {
    engine::testing::Harness h;
    AppMetricaClient::AdRevenue r;
    r.amount = 0.02;
    r.adType = "rewarded";
    r.adNetwork = "SimulatedNetwork";
    r.adUnitId = "rew-1";
    r.placement = "get_x3_button";
    r.precision = "estimated";
    AppMetricaClient::ReportAdRevenue(r);
    AppMetricaClient::ReportUserProfile(ojson{{"ab_test_group", "B"}});
    auto lines = ReadLines(h.dataDir() / "analytics" / "appmetrica.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["type"], "ad_revenue");
    EXPECT_DOUBLE_EQ(lines[0]["amount"].get<double>(), 0.02);
    // The test never sets a currency on r, so this is the default of AdRevenue.
    EXPECT_EQ(lines[0]["currency"], "USD");
    EXPECT_EQ(lines[0]["adUnitId"], "rew-1");
    EXPECT_EQ(lines[1]["type"], "user_profile");
    EXPECT_EQ(lines[1]["attributes"]["ab_test_group"], "B");
}

TEST(AnalyticsJournal, AWriteFailureLogsOnceAndTheGameGoesOn) {
    // Something other than a regular file where the journal should be: every open fails, and a
    // FIFO with no reader does not block the game.
    const struct {
        const char* what;
        // A plain function pointer is enough because the lambdas below capture nothing. It returns
        // void because ASSERT_EQ, used in the FIFO case, only compiles in a function returning
        // void.
        void (*make)(const std::filesystem::path&);
    } cases[] = {
        {"a folder", [](const std::filesystem::path& f) { std::filesystem::create_directories(f); }},
        {"a FIFO",
         [](const std::filesystem::path& f) {
             // mkfifo does not create missing folders, so the analytics folder has to be made
             // first.
             std::filesystem::create_directories(f.parent_path());
             ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0);
         }},
    };
    for (const auto& c : cases) {
        // A new harness for each case, so neither the obstacle nor the log count of the first case
        // carries over to the second.
        engine::testing::Harness h;
        // The obstacle must be in place before the first event, which would otherwise create a
        // regular journal file at this path.
        c.make(h.dataDir() / "analytics" / "appmetrica.jsonl");
        for (int i = 0; i < 5; ++i) AppMetricaClient::ReportEvent("Level_Start", ojson{{"n", i}});
        // Five events fail to be written, yet the failure is logged a single time and not once per
        // event.
        EXPECT_EQ(h.LogCount("cannot write"), 1u) << c.what;
        h.Step();  // still running
        EXPECT_EQ(AppMetricaClient::journal().linesWritten(), 0u) << c.what;
    }
}

TEST(FirebaseAnalyticsClient, AdImpressionParametersStayInOrderAndCollectionOffSendsNothing) {
    engine::testing::Harness h;
    // Starts from a value other than the expected Available, so the checks before and after the
    // step can tell whether the callback has run.
    FirebaseAnalyticsClient::DependencyStatus status = FirebaseAnalyticsClient::DependencyStatus::UnavailableOther;
    FirebaseAnalyticsClient::CheckAndFixDependenciesAsync([&](FirebaseAnalyticsClient::DependencyStatus s) { status = s; });
    EXPECT_EQ(status, FirebaseAnalyticsClient::DependencyStatus::UnavailableOther);
    h.Step();
    EXPECT_EQ(status, FirebaseAnalyticsClient::DependencyStatus::Available);

    ojson p;
    p["ad_platform"] = "AppLovin";
    p["ad_source"] = "SimulatedNetwork";
    p["ad_unit_name"] = "inter-1";
    p["ad_format"] = "INTER";
    p["value"] = 0.01;
    p["currency"] = "USD";
    FirebaseAnalyticsClient::LogEvent("ad_impression", p);
    FirebaseAnalyticsClient::SetAnalyticsCollectionEnabled(false);
    FirebaseAnalyticsClient::LogEvent("ad_impression", p);
    auto lines = ReadLines(h.dataDir() / "analytics" / "firebase.jsonl");
    // The first event and the switch itself make two lines. The event logged after collection was
    // turned off leaves none.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(Keys(lines[0]["params"]),
              (std::vector<std::string>{"ad_platform", "ad_source", "ad_unit_name", "ad_format", "value", "currency"}));
    EXPECT_EQ(lines[1]["type"], "collection");
    EXPECT_EQ(lines[1]["enabled"], false);
}

TEST(AppsFlyerClient, ConversionDataIsOrganicUnlessSetAndArrivesAfterStart) {
    engine::testing::Harness h;
    std::vector<std::string> sources;
    // The returned subscription is kept in a variable because a listener connected without an
    // owner lasts only as long as its token.
    auto sub = AppsFlyerClient::OnConversionDataSuccess().Connect(
        [&](const ojson& d) { sources.push_back(AppsFlyerClient::MediaSourceOf(d)); });
    EXPECT_FALSE(AppsFlyerClient::Start()) << "refused before Init";
    EXPECT_FALSE(AppsFlyerClient::Init(""));
    ASSERT_TRUE(AppsFlyerClient::Init("dev-key"));
    ASSERT_TRUE(AppsFlyerClient::Start());
    // Start does not deliver the conversion data itself. It comes with the next step, which leaves
    // the caller time to connect its listeners.
    EXPECT_TRUE(sources.empty());
    h.Step();
    EXPECT_EQ(sources, (std::vector<std::string>{"Organic"}));

    AppsFlyerClient::LogAdRevenue({"SimulatedNetwork", "mediation", "USD", 0.01}, ojson{{"custom_AdUnitIdentifier", "inter-1"}});
    auto lines = ReadLines(h.dataDir() / "analytics" / "appsflyer.jsonl");
    ASSERT_EQ(lines.size(), 3u);  // init, start, revenue
    EXPECT_EQ(lines[0].dump().find("dev-key"), std::string::npos) << "the key is never written";
    EXPECT_EQ(lines[2]["monetizationNetwork"], "SimulatedNetwork");
    EXPECT_EQ(lines[2]["additionalParameters"]["custom_AdUnitIdentifier"], "inter-1");

    h.Restart();
    // Set before Start so that the conversion data of this run carries it in place of the
    // "Organic" seen in the first run.
    AppsFlyerClient::SetMediaSource("video network");
    auto sub2 = AppsFlyerClient::OnConversionDataSuccess().Connect(
        [&](const ojson& d) { sources.push_back(AppsFlyerClient::MediaSourceOf(d)); });
    AppsFlyerClient::Init("dev-key");
    AppsFlyerClient::Start();
    h.Step();
    // Exactly one entry is added although sub is still in scope: its connection from before the
    // restart no longer fires, which is why sub2 is needed.
    EXPECT_EQ(sources, (std::vector<std::string>{"Organic", "video network"}));
    // Three lines from the first run plus the init and start of the second make 5.
    EXPECT_EQ(ReadLines(h.dataDir() / "analytics" / "appsflyer.jsonl").size(), 5u) << "a restart appends";
}
