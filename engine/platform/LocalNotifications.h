#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/WallClock.h"
#include "engine/platform/OwnedCallback.h"
#include "engine/platform/Signal.h"

namespace engine {

enum class NotificationPermission { NotDetermined, Granted, Denied };

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
};

struct LocalNotification {
    int id = 0;
    std::string title;
    std::string body;
    int badgeNumber = 0;
    std::string channelId;
    WallClock::TimePoint deliveryTime{};
};

// The device's local notifications: channels, notifications scheduled at a calendar time, the
// app badge and the permission. The schedule is kept in "<data>/notifications.json" (written
// atomically on every change) so it outlives the run, as the system's would. A due notification
// is delivered from the frame hook: recorded, announced through OnDelivered, the badge set, and
// on the desktop shown with `notify-send` when that is installed and permission is not denied.
class LocalNotifications {
public:
    struct Delivery {
        LocalNotification notification;
        bool shown = false;  // false when permission was denied
    };

    static void RegisterChannel(const NotificationChannel& channel);
    static std::vector<NotificationChannel> Channels();

    static LocalNotification Create(int id, std::string title, std::string body, int badgeNumber,
                                    std::string channelId = {});
    // Replaces a scheduled notification with the same id. False (one log line) for a channel id
    // that was never registered.
    static bool Schedule(LocalNotification notification, WallClock::TimePoint deliveryTime);
    static bool Cancel(int id);  // false for an id that is not scheduled
    static void CancelAll();
    static std::vector<LocalNotification> Scheduled();

    static int badge();
    static void ClearBadge();

    static NotificationPermission permission();
    static void SetPermission(NotificationPermission p);
    // The answer (SetPermissionAnswer, Granted by default) arrives on a later frame.
    static void RequestPermission(OwnedCallback<NotificationPermission> answer);
    static void SetPermissionAnswer(NotificationPermission p);

    // Drops the listeners; what is scheduled stays scheduled.
    static void Release();

    static Signal<const LocalNotification&>& OnDelivered();
    static const std::vector<Delivery>& Delivered();
    static std::filesystem::path FilePath();
};

}  // namespace engine
