/*
 * Checks the manager that schedules local reminders when the player leaves and withdraws them on
 * return. Initialize must come first and needs a few frames for the permission answer; after that,
 * losing focus schedules the reminders and regaining it cancels them. Notifications created by the
 * game are kept in a pending list, so they can be scheduled again at the next loss of focus. The
 * clock and the stored visit hours are fixed, which makes the delivery times exact.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/WallClock.h"
#include "engine/platform/LocalNotifications.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/testing/Harness.h"
#include "game/library/foundation/Persistence.h"
#include "game/library/foundation/Utils.h"
#include "game/library/ui/GameNotificationsManager.h"

using namespace ZelkoTools;
using engine::GameObject;
using engine::LocalNotification;
using engine::LocalNotifications;
using engine::WallClock;

namespace {

// A text equal to its sid counts as untranslated, so the localised variant adds a prefix to make
// the two differ. The order follows kTextSids, because the manager finds its texts by position.
std::vector<std::string> Texts(bool localised) {
    std::vector<std::string> t;
    for (const char* sid : GameNotificationsManager::kTextSids) t.push_back(localised ? std::string("Text of ") + sid : sid);
    return t;
}

// "YYYY-MM-DD HH:MM" in local time.
std::string Local(WallClock::TimePoint t) {
    std::tm tm = WallClock::ToLocal(t);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M", &tm);
    return buf;
}

// Fixes the clock and the visit history before the manager is created, so that it starts from
// known values.
class NotificationsTest : public ::testing::Test {
protected:
    engine::testing::Harness h;
    GameNotificationsManager* manager = nullptr;

    void SetUp() override {
        WallClock::Set(*WallClock::Parse("2026-12-21T23:50:00"));  // a Monday, local time
        // The player mostly comes at 19:00.
        engine::PlayerPrefs::SetString("VISITED_TIME", R"({"visitedTimes":[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,5,0,0,0,0]})");
        manager = GameObject::Create("Notifications")->AddComponent<GameNotificationsManager>();
    }
    // The clock is global, so the fixed time must not leak into other tests.
    void TearDown() override { WallClock::Reset(); }

    void Init(bool localised) {
        auto texts = Texts(localised);
        manager->Initialize("reminders", &texts);
        h.Step(3);  // the permission answer
    }
    std::vector<std::pair<int, std::string>> Scheduled() const {
        std::vector<std::pair<int, std::string>> out;
        for (const LocalNotification& n : LocalNotifications::Scheduled()) out.push_back({n.id, Local(n.deliveryTime)});
        // Sorted by id, so the comparisons do not depend on the order in which the platform lists
        // the notifications.
        std::sort(out.begin(), out.end());
        return out;
    }
};

}  // namespace

TEST_F(NotificationsTest, LeavingOnMondayAt2350SchedulesTheDaysAtTheMostVisitedHour) {
    Init(true);
    ASSERT_TRUE(manager->Initialized);
    EXPECT_EQ(LocalNotifications::permission(), engine::NotificationPermission::Granted);
    EXPECT_TRUE(Scheduled().empty());

    // Losing focus is the trigger: the list was still empty after initialization.
    engine::Application::SetFocused(false);
    using P = std::pair<int, std::string>;
    // Ids 1 to 3 fall on the next three days and id 4 a week after the Monday, each at 19:00. Id 5
    // ignores the favourite hour and comes eight hours after leaving: 23:50 plus 8 h is 07:50 on
    // the next day.
    EXPECT_EQ(Scheduled(), (std::vector<P>{{1, "2026-12-22 19:00"},
                                           {2, "2026-12-23 19:00"},
                                           {3, "2026-12-24 19:00"},
                                           {4, "2026-12-28 19:00"},
                                           {5, "2026-12-22 07:50"}}));
    // The list is held in a local so that the iterator found in it stays valid for the checks
    // below.
    auto all = LocalNotifications::Scheduled();
    auto day2 = std::find_if(all.begin(), all.end(), [](const LocalNotification& n) { return n.id == 2; });
    ASSERT_NE(day2, all.end());
    EXPECT_EQ(day2->title, "Text of SID_NOTIF_DAY2_T");
    EXPECT_EQ(day2->body, "Text of SID_NOTIF_DAY2_D");
    EXPECT_EQ(day2->badgeNumber, 2);
    EXPECT_EQ(day2->channelId, "reminders");
    auto channels = LocalNotifications::Channels();
    ASSERT_EQ(channels.size(), 1u);
    EXPECT_EQ(channels[0].name, "ZelkoNotifications");
    EXPECT_EQ(channels[0].description, "Game notifications");
}

TEST_F(NotificationsTest, UntranslatedTextsSuppressOnlyTheEightHourReminder) {
    Init(false);
    engine::Application::SetFocused(false);
    auto s = Scheduled();
    ASSERT_EQ(s.size(), 4u);
    // The list is sorted by id, so four entries ending in 4 mean that id 5, the eight-hour
    // reminder, is the one left out.
    EXPECT_EQ(s.back().first, 4);
}

TEST_F(NotificationsTest, ReturningCancelsEverythingAndPendingOnesComeBackAtTheNextBackground) {
    Init(true);
    DateTime later = DateTime::Now().AddSeconds(3600);
    // The doubled backslashes put literal escape sequences into the body, as a text table might
    // deliver them. The pending entry holds the decoded text, with a real line break and é as two
    // UTF-8 bytes.
    manager->CreateNotification(42, "Title", "Line one\\nLine two \\u00e9", later);
    manager->CreateNotification(43, "Past", "gone", DateTime::Now().AddSeconds(-60));
    engine::Application::SetFocused(false);
    // Five reminders plus id 42 make six; id 43 was due a minute ago.
    EXPECT_EQ(Scheduled().size(), 6u);  // the past one is not scheduled
    ASSERT_TRUE(manager->PendingNotifications);
    EXPECT_TRUE((*manager->PendingNotifications)[0].Scheduled);
    EXPECT_EQ((*manager->PendingNotifications)[0].Notification.body, "Line one\nLine two \xc3\xa9");

    engine::Application::SetFocused(true);
    EXPECT_TRUE(Scheduled().empty());
    EXPECT_EQ(LocalNotifications::badge(), 0);
    // The entry stays in the list and just loses its flag, which is what lets it be scheduled
    // again below.
    EXPECT_FALSE((*manager->PendingNotifications)[0].Scheduled);
    EXPECT_FALSE(Persistence::IsFirstTimePlaying());  // the visit was recorded

    engine::Application::SetFocused(false);
    EXPECT_EQ(Scheduled().size(), 6u);
    // Cancelling also works while the game is in the background, without waiting for focus to
    // return.
    manager->CancelAllNotifications();
    EXPECT_TRUE(Scheduled().empty());
}

TEST_F(NotificationsTest, NothingHappensBeforeInitializeAndInitializingTwiceIsLogged) {
    engine::Application::SetFocused(false);
    EXPECT_TRUE(Scheduled().empty());
    manager->CreateNotification(1, "t", "b", DateTime::Now());
    manager->CancelAllNotifications();
    // One message comes from CreateNotification and one from CancelAllNotifications; the loss of
    // focus before them adds none.
    EXPECT_EQ(h.LogCount("Must call Initialize() first."), 2u);
    // Focus is restored so that the initialization below runs as it would in the foreground.
    engine::Application::SetFocused(true);

    manager->Initialize("", nullptr);  // the package id and the localised texts (sids, no locale)
    h.Step(3);
    EXPECT_EQ(manager->m_channelID, Utils::AppPackageId);
    // Ten texts are a title and a body for each of the five reminders, with the eight-hour body
    // last.
    ASSERT_EQ(manager->m_notificationTexts.size(), 10u);
    EXPECT_EQ(manager->m_notificationTexts[9], "SID_NOTIF_8HOURS_D");
    manager->Initialize("", nullptr);
    EXPECT_TRUE(h.LogContains("NotificationsManager already initialized."));
}

TEST(GameNotificationsManagerText, EscapeSequencesBecomeCharacters) {
    struct Case {
        const char* in;
        const char* out;
    };
    for (Case c : {Case{"a\\nb", "a\nb"}, Case{"tab\\there", "tab\there"}, Case{"q\\\"x\\\\", "q\"x\\"},
                   Case{"\\u0041\\u00", "A\\u00"}, Case{"end\\", "end\\"}, Case{"plain", "plain"}})
        EXPECT_EQ(GameNotificationsManager::Unescape(c.in), c.out) << c.in;
}
