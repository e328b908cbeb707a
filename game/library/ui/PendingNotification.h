#pragma once
#include "engine/platform/LocalNotifications.h"
#include "game/library/foundation/DateTime.h"

namespace ZelkoTools {

// A notification waiting for the app to go to the background to be scheduled.
struct PendingNotification {
    engine::LocalNotification Notification;
    DateTime DeliveryTime;
    bool Scheduled = false;
    bool Reschedule = false;
};

}  // namespace ZelkoTools
