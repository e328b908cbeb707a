/*
 * Holds scheduled notifications in memory, mirrors them to a JSON file and delivers them once the
 * wall clock reaches their time. Public calls reach the state through S(), which loads the file
 * once per engine generation, while Tick, Deliver and Save use Raw(), which never loads. On each
 * PlatformLoop pass Tick moves due entries out of the schedule, hands them to Deliver and saves
 * once. Channels, schedule, badge and permission are written to the file; the delivery record, the
 * listeners and the prepared permission answer live only in memory.
 */
#include "engine/platform/PlatformCallLog.h"
#include "engine/platform/LocalNotifications.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/platform/AnalyticsJournal.h"
#include "engine/platform/PlatformLoop.h"
#include "engine/platform/ProcessLauncher.h"
#include "engine/platform/RecentRecord.h"

namespace engine {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;

namespace {

struct NotificationState {
    // The engine generation whose file was last loaded. S() and Tick compare it with the current
    // one.
    uint64_t loadedGeneration = 0;
    std::vector<NotificationChannel> channels;
    std::vector<LocalNotification> scheduled;
    int badge = 0;
    NotificationPermission permission = NotificationPermission::NotDetermined;
    // What RequestPermission will settle on while the permission is undetermined. It is not saved.
    NotificationPermission answer = NotificationPermission::Granted;
    std::vector<LocalNotifications::Delivery> delivered;
    Signal<const LocalNotification&> onDelivered;
};

void Tick();

// Gives the state without loading the file. Making it registers the ticker and a reset that drops
// the listeners at engine shutdown.
NotificationState& Raw() {
    return PlatformLoop::ServiceState<NotificationState>([] {
        PlatformLoop::AddTicker(Tick);
        PlatformLoop::AddReset([] { Raw().onDelivered.Clear(); });
    });
}

const char* PermissionName(NotificationPermission p) {
    switch (p) {
        case NotificationPermission::Granted: return "granted";
        case NotificationPermission::Denied: return "denied";
        default: return "not_determined";
    }
}

// Inverse of PermissionName. Unknown or missing text counts as not determined, so the next request
// settles it anew.
NotificationPermission PermissionFrom(const std::string& s) {
    if (s == "granted") return NotificationPermission::Granted;
    if (s == "denied") return NotificationPermission::Denied;
    return NotificationPermission::NotDetermined;
}

// Adds the file's contents to the state. Missing keys take defaults and a missing file changes
// nothing; bad JSON or a value of the wrong type throws and ends in the catch block.
void Load(NotificationState& s) {
    fs::path path = LocalNotifications::FilePath();
    auto text = Files::Read(path, FileKind::Save);
    if (!text) return;
    try {
        json doc = json::parse(*text);
        s.badge = doc.value("badge", 0);
        s.permission = PermissionFrom(doc.value("permission", std::string{}));
        for (const auto& c : doc.value("channels", json::array()))
            s.channels.push_back({c.value("id", ""), c.value("name", ""), c.value("description", "")});
        for (const auto& n : doc.value("scheduled", json::array())) {
            // An entry whose time cannot be parsed is skipped alone; the rest still load.
            auto when = WallClock::Parse(n.value("deliveryTime", ""));
            if (!when) continue;
            LocalNotification ln;
            ln.id = n.value("id", 0);
            ln.title = n.value("title", "");
            ln.body = n.value("body", "");
            ln.badgeNumber = n.value("badge", 0);
            ln.channelId = n.value("channel", "");
            ln.deliveryTime = *when;
            s.scheduled.push_back(std::move(ln));
        }
    } catch (const std::exception& e) {
        // Keep the unreadable file for inspection; start with an empty schedule.
        fs::path aside = path;
        // The file moves to "notifications.json.corrupt", because the next Save would otherwise
        // overwrite it. The error_code overload keeps a failed rename from throwing inside the
        // handler.
        aside += ".corrupt";
        std::error_code ec;
        fs::rename(path, aside, ec);
        Log::Warning("Notifications: {} is unreadable ({}); kept as {}, starting with nothing scheduled", path.string(),
                     e.what(), aside.string());
        // The exception may come halfway through, after some entries were already added, so the
        // partial lists are dropped.
        s.channels.clear();
        s.scheduled.clear();
        s.badge = 0;
    }
}

NotificationState& S() {
    auto& s = Raw();
    if (Engine::IsInitialized() && s.loadedGeneration != Engine::generation()) {
        // Marked before loading, so a nested S() call would not load the file a second time.
        s.loadedGeneration = Engine::generation();
        PlatformLoop::Ensure();
        Load(s);
    }
    return s;
}

// Writes the whole document each time. The keys must match those read by Load, where badgeNumber
// is "badge" and channelId is "channel".
void Save() {
    if (!Engine::IsInitialized()) return;  // no data folder yet
    auto& s = Raw();
    json doc;
    doc["version"] = 1;
    doc["badge"] = s.badge;
    doc["permission"] = PermissionName(s.permission);
    json channels = json::array();
    for (const auto& c : s.channels) channels.push_back({{"id", c.id}, {"name", c.name}, {"description", c.description}});
    doc["channels"] = channels;
    json list = json::array();
    for (const auto& n : s.scheduled)
        list.push_back({{"id", n.id},
                        {"title", n.title},
                        {"body", n.body},
                        {"badge", n.badgeNumber},
                        {"channel", n.channelId},
                        {"deliveryTime", AnalyticsJournal::FormatUtc(n.deliveryTime, false)}});
    doc["scheduled"] = list;
    Files::WriteAtomic(LocalNotifications::FilePath(), doc.dump(2));
}

// An undetermined permission still counts as shown; only Denied suppresses the badge, the desktop
// popup and the listeners. The delivery is recorded in either case.
void Deliver(LocalNotification n) {
    auto& s = Raw();
    bool shown = s.permission != NotificationPermission::Denied;
    if (shown) {
        // A number of 0 or less leaves the current badge as it is.
        if (n.badgeNumber > 0) s.badge = n.badgeNumber;
        // In headless runs Start only records the request, so the install check is skipped and the
        // history does not depend on the machine. The "--" ends option parsing, so a title
        // beginning with a dash is taken as text.
        if (Application::isHeadless() || ProcessLauncher::IsInstalled("notify-send"))
            ProcessLauncher::Start({"notify-send", "--app-name=" + Application::title(), "--", n.title, n.body});
    }
    KeepRecent(s.delivered, LocalNotifications::Delivery{n, shown});
    if (shown) s.onDelivered.Emit(n);
}

void Tick() {
    auto& s = Raw();
    // Nothing is delivered until S() has loaded the file for this engine generation.
    if (s.loadedGeneration != Engine::generation() || s.scheduled.empty()) return;
    auto now = WallClock::UtcNow();
    // Due entries leave the schedule before any is delivered, because a listener may call Schedule
    // or Cancel and change that vector.
    std::vector<LocalNotification> due;
    std::erase_if(s.scheduled, [&](const LocalNotification& n) {
        if (n.deliveryTime > now) return false;
        due.push_back(n);
        return true;
    });
    if (due.empty()) return;
    // Several may be overdue at once, for example after a pause. Entries for 10:05 with badge 2
    // and 10:00 with badge 1 go out oldest first, leaving the badge at 2; equal times keep their
    // schedule order.
    std::stable_sort(due.begin(), due.end(),
                     [](const LocalNotification& a, const LocalNotification& b) { return a.deliveryTime < b.deliveryTime; });
    for (auto& n : due) Deliver(std::move(n));
    // One write covers both the removed entries and the new badge.
    Save();
}

}  // namespace

fs::path LocalNotifications::FilePath() { return Application::persistentDataPath() / "notifications.json"; }

void LocalNotifications::RegisterChannel(const NotificationChannel& channel) {
    auto& s = S();
    if (channel.id.empty()) {
        Log::Warning("Notifications: a channel needs an id; \"{}\" not registered", channel.name);
        return;
    }
    auto it = std::find_if(s.channels.begin(), s.channels.end(), [&](const auto& c) { return c.id == channel.id; });
    // Replacing in place keeps the channel's position, which matters because Schedule uses the
    // first channel as its default.
    if (it != s.channels.end()) *it = channel;
    else s.channels.push_back(channel);
    Save();
}

std::vector<NotificationChannel> LocalNotifications::Channels() { return S().channels; }

LocalNotification LocalNotifications::Create(int id, std::string title, std::string body, int badgeNumber,
                                             std::string channelId) {
    LocalNotification n;
    n.id = id;
    n.title = std::move(title);
    n.body = std::move(body);
    n.badgeNumber = badgeNumber;
    n.channelId = std::move(channelId);
    return n;
}

// A time already past is accepted and comes due on the next Tick.
bool LocalNotifications::Schedule(LocalNotification notification, WallClock::TimePoint deliveryTime) {
    auto& s = S();
    if (notification.channelId.empty() && !s.channels.empty()) notification.channelId = s.channels.front().id;
    // An empty id gets here only when no channel is registered at all, and is then accepted.
    if (!notification.channelId.empty() &&
        std::none_of(s.channels.begin(), s.channels.end(), [&](const auto& c) { return c.id == notification.channelId; })) {
        Log::Warning("Notifications: channel \"{}\" is not registered; notification {} not scheduled", notification.channelId,
                     notification.id);
        return false;
    }
    notification.deliveryTime = deliveryTime;
    // Logged after the channel check, so refused requests leave no line, and before the move below
    // empties the notification.
    PlatformCallLog::Record("notifications", "schedule",
                            {{"id", notification.id}, {"channel", notification.channelId}, {"title", notification.title},
                             {"at", AnalyticsJournal::FormatUtc(deliveryTime, false)}});
    std::erase_if(s.scheduled, [&](const LocalNotification& n) { return n.id == notification.id; });
    s.scheduled.push_back(std::move(notification));
    Save();
    return true;
}

bool LocalNotifications::Cancel(int id) {
    auto& s = S();
    size_t n = std::erase_if(s.scheduled, [id](const LocalNotification& x) { return x.id == id; });
    // A miss is logged too, with found false, but the file is rewritten only when something was
    // removed.
    PlatformCallLog::Record("notifications", "cancel", {{"id", id}, {"found", n > 0}});
    if (n) Save();
    return n > 0;
}

void LocalNotifications::CancelAll() {
    auto& s = S();
    PlatformCallLog::Record("notifications", "cancel_all");
    s.scheduled.clear();
    Save();
}

std::vector<LocalNotification> LocalNotifications::Scheduled() { return S().scheduled; }
int LocalNotifications::badge() { return S().badge; }

void LocalNotifications::ClearBadge() {
    auto& s = S();
    if (s.badge == 0) return;
    s.badge = 0;
    Save();
}

NotificationPermission LocalNotifications::permission() { return S().permission; }
void LocalNotifications::SetPermission(NotificationPermission p) {
    S().permission = p;
    Save();
}
void LocalNotifications::SetPermissionAnswer(NotificationPermission p) { S().answer = p; }

// The answer comes on a later loop pass, never inside this call. The prepared answer is read when
// the task runs, so a SetPermissionAnswer made in between still counts. If the callback's owner is
// gone by then, the permission is still stored and only the call is dropped.
void LocalNotifications::RequestPermission(OwnedCallback<NotificationPermission> answer) {
    S();
    PlatformLoop::Post(0, [answer] {
        auto& s = S();
        // Once answered, the system does not ask again.
        if (s.permission == NotificationPermission::NotDetermined) {
            s.permission = s.answer;
            Save();
        }
        answer(s.permission);
    });
}

void LocalNotifications::Release() { S().onDelivered.Clear(); }

Signal<const LocalNotification&>& LocalNotifications::OnDelivered() { return S().onDelivered; }
const std::vector<LocalNotifications::Delivery>& LocalNotifications::Delivered() { return S().delivered; }

}  // namespace engine
