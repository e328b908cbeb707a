#pragma once
#include <cstdint>
#include <string>

#include "engine/platform/LocalNotifications.h"
#include "engine/platform/OwnedCallback.h"
#include "game/library/foundation/DateTime.h"

namespace ZelkoTools {

// A thin wrapper over the device's notification service, bound to one channel.
class GameNotificationsPlatform {
public:
    // How a delivered notification presents itself (flags).
    enum PresentationOption : uint8_t { Alert = 1, Badge = 2, Sound = 4, Default = Alert | Badge | Sound };

    GameNotificationsPlatform(engine::NotificationChannel a_channel, uint8_t a_presentation = Default);
    ~GameNotificationsPlatform();
    GameNotificationsPlatform(const GameNotificationsPlatform&) = delete;
    GameNotificationsPlatform& operator=(const GameNotificationsPlatform&) = delete;

    engine::LocalNotification CreateNotification(int a_id, std::string a_title, std::string a_body, int a_badge) const;
    // At a local date and time.
    bool ScheduleNotification(const engine::LocalNotification& a_notification, const DateTime& a_deliveryTime) const;
    void CancelAllScheduledNotifications() const;
    void ClearBadge() const;
    void RequestAuthorization(engine::OwnedCallback<engine::NotificationPermission> a_answer) const;
    void Release();

    const engine::NotificationChannel& channel() const { return m_channel; }
    uint8_t presentation() const { return m_presentation; }

    // A local date and time as a point on the system clock.
    static engine::WallClock::TimePoint ToTimePoint(const DateTime& a_local);

private:
    engine::NotificationChannel m_channel;
    uint8_t m_presentation;
    bool m_released = false;
};

}  // namespace ZelkoTools
