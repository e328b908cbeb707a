/*
 * Checks local notifications from scheduling to delivery, with the harness driving time and
 * standing in for a restart of the game. Schedules and channels are saved to a file and must come
 * back after Restart. A due notification is delivered while frames run, raises the signal, sets
 * the badge and is shown through ProcessLauncher, whose history the tests inspect. Permission
 * answers come on a later frame, and a denial stops the showing but not the delivery.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"

#include <chrono>

#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/platform/LocalNotifications.h"
#include "engine/platform/ProcessLauncher.h"
#include "engine/testing/Harness.h"

using namespace engine;
using namespace std::chrono_literals;

namespace {

// Dereferences Parse's result unchecked, so it is only for literals known to be valid.
WallClock::TimePoint At(const char* text) { return *WallClock::Parse(text); }

}  // namespace

TEST(LocalNotifications, TheScheduleSurvivesARestart) {
    engine::testing::Harness h;
    LocalNotifications::RegisterChannel({"game", "ZelkoNotifications", "Game notifications"});
    auto n = LocalNotifications::Create(1, "Come back", "Line one\nline two", 2);
    ASSERT_TRUE(LocalNotifications::Schedule(n, At("2026-01-06T19:00:00Z")));
    ASSERT_TRUE(LocalNotifications::Schedule(LocalNotifications::Create(4, "A week", "b", 2), At("2026-01-12T19:00:00Z")));
    // The same id again replaces the first.
    ASSERT_TRUE(LocalNotifications::Schedule(LocalNotifications::Create(1, "Come back!", "Line one\nline two", 2),
                                             At("2026-01-06T19:30:00Z")));

    h.Restart();
    auto list = LocalNotifications::Scheduled();
    ASSERT_EQ(list.size(), 2u);
    // The list is not sorted by delivery time: id 4 is due on the 12th but comes before id 1, due
    // on the 6th. Replacing id 1 moved it behind id 4.
    EXPECT_EQ(list[0].id, 4);
    EXPECT_EQ(list[1].id, 1);
    EXPECT_EQ(list[1].title, "Come back!");
    EXPECT_EQ(list[1].body, "Line one\nline two");
    EXPECT_EQ(list[1].badgeNumber, 2);
    EXPECT_EQ(list[1].channelId, "game");
    EXPECT_EQ(list[1].deliveryTime, At("2026-01-06T19:30:00Z"));
    ASSERT_EQ(LocalNotifications::Channels().size(), 1u);
    EXPECT_EQ(LocalNotifications::Channels()[0].description, "Game notifications");

    EXPECT_TRUE(LocalNotifications::Cancel(4));
    EXPECT_FALSE(LocalNotifications::Cancel(99)) << "an unknown id answers false";
    LocalNotifications::CancelAll();
    // Restarting again shows that the cancellations were saved too, and not just applied in
    // memory.
    h.Restart();
    EXPECT_TRUE(LocalNotifications::Scheduled().empty());
}

TEST(LocalNotifications, ADueNotificationIsDeliveredSetsTheBadgeAndIsShown) {
    engine::testing::Harness h;
    WallClock::Set(At("2026-01-05T23:50:00Z"));
    // Adds up ids instead of setting a flag, so a second delivery would show as 10 rather than 5.
    int heard = 0;
    auto sub = LocalNotifications::OnDelivered().Connect([&](const LocalNotification& n) { heard += n.id; });
    LocalNotifications::Schedule(LocalNotifications::Create(5, "-8 hours", "b", 2), WallClock::UtcNow() + 10s);
    // Due at 10 s: nothing may happen by 9.5 s, and by 10.5 s it must have been delivered.
    h.RunSeconds(9.5);
    EXPECT_EQ(heard, 0);
    h.RunSeconds(1);
    EXPECT_EQ(heard, 5);
    EXPECT_EQ(LocalNotifications::badge(), 2);
    EXPECT_TRUE(LocalNotifications::Scheduled().empty());
    ASSERT_FALSE(ProcessLauncher::History().empty());
    // The "--" ends option parsing, so notify-send takes "-8 hours" as the title although it
    // starts with a dash.
    EXPECT_EQ(ProcessLauncher::History().back().argv,
              (std::vector<std::string>{"notify-send", "--app-name=" + Application::title(), "--", "-8 hours", "b"}))
        << "a title that looks like an option stays a title";
    LocalNotifications::ClearBadge();
    EXPECT_EQ(LocalNotifications::badge(), 0);
}

TEST(LocalNotifications, PermissionIsAnsweredLaterAndADenialKeepsThemFromShowing) {
    engine::testing::Harness h;
    LocalNotifications::SetPermissionAnswer(NotificationPermission::Denied);
    auto* owner = GameObject::Create("asker");
    NotificationPermission got = NotificationPermission::NotDetermined;
    bool ownerless = false;
    LocalNotifications::RequestPermission({[&](NotificationPermission p) { got = p; }, owner});
    LocalNotifications::RequestPermission({[&](NotificationPermission) { ownerless = true; }});
    auto* gone = GameObject::Create("gone");
    // A callback is tied to the owner given beside it. Destroying that owner before the answer
    // arrives must drop the call, so this one may never run.
    LocalNotifications::RequestPermission({[&](NotificationPermission) { FAIL() << "its owner was destroyed"; }, gone});
    Object::DestroyImmediate(gone);
    // No answer comes inside the request call itself. Both remaining callbacks run during the next
    // step.
    EXPECT_EQ(got, NotificationPermission::NotDetermined);
    h.Step();
    EXPECT_EQ(got, NotificationPermission::Denied);
    EXPECT_TRUE(ownerless);

    WallClock::Set(At("2026-01-05T10:00:00Z"));
    LocalNotifications::Schedule(LocalNotifications::Create(1, "t", "b", 2), WallClock::UtcNow() + 1s);
    // Cleared so that the empty history below speaks only for the delivery that follows.
    ProcessLauncher::ClearHistory();
    h.RunSeconds(2);
    ASSERT_EQ(LocalNotifications::Delivered().size(), 1u);
    // A denied notification still counts as delivered and leaves the schedule's due time behind
    // it, but it is marked as not shown, starts no program and leaves the badge at 0.
    EXPECT_FALSE(LocalNotifications::Delivered()[0].shown);
    EXPECT_TRUE(ProcessLauncher::History().empty());
    EXPECT_EQ(LocalNotifications::badge(), 0);
}

TEST(LocalNotifications, BadInputIsRefusedAndAnUnreadableFileIsKeptAside) {
    engine::testing::Harness h;
    LocalNotifications::RegisterChannel({"game", "n", "d"});
    // The fifth argument names the channel. Only "game" was registered here, so "other" is refused
    // and nothing is scheduled.
    EXPECT_FALSE(LocalNotifications::Schedule(LocalNotifications::Create(1, "t", "b", 2, "other"), WallClock::UtcNow()));
    EXPECT_TRUE(h.LogContains("channel \"other\" is not registered"));
    EXPECT_TRUE(LocalNotifications::Scheduled().empty());

    Files::WriteAtomic(LocalNotifications::FilePath(), "{ not json");
    h.Restart();
    // Clearing after the restart and still finding the message below shows that the saved file is
    // read on the first use, not during Restart.
    h.ClearLogs();
    EXPECT_TRUE(LocalNotifications::Scheduled().empty());
    EXPECT_EQ(h.LogCount("is unreadable"), 1u);
    // The broken content is preserved byte for byte under a .corrupt name, so it can still be
    // looked at.
    auto aside = Files::Read(h.dataDir() / "notifications.json.corrupt");
    ASSERT_TRUE(aside);
    EXPECT_EQ(*aside, "{ not json");
}
