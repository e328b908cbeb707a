/*
 * Passes notification work to the engine's static LocalNotifications service, filling in the
 * channel id and turning calendar dates into clock points on the way. The channel is registered in
 * the constructor, so that happens before this object can create or schedule anything. Cancelling
 * and clearing the badge pass no channel on, so they are requests to the service as a whole.
 */
#include "game/library/ui/GameNotificationsPlatform.h"

#include <ctime>

namespace ZelkoTools {

GameNotificationsPlatform::GameNotificationsPlatform(engine::NotificationChannel a_channel, uint8_t a_presentation)
    : m_channel(std::move(a_channel)), m_presentation(a_presentation) {
    // Reads the member because a_channel has already been moved from.
    engine::LocalNotifications::RegisterChannel(m_channel);
}

GameNotificationsPlatform::~GameNotificationsPlatform() { Release(); }

engine::LocalNotification GameNotificationsPlatform::CreateNotification(int a_id, std::string a_title, std::string a_body,
                                                                        int a_badge) const {
    return engine::LocalNotifications::Create(a_id, std::move(a_title), std::move(a_body), a_badge, m_channel.id);
}

engine::WallClock::TimePoint GameNotificationsPlatform::ToTimePoint(const DateTime& a_local) {
    std::tm tm{};
    // std::tm counts years from 1900 and months from 0, so March 2024 becomes tm_year 124 and
    // tm_mon 2.
    tm.tm_year = a_local.Year() - 1900;
    tm.tm_mon = a_local.Month() - 1;
    tm.tm_mday = a_local.Day();
    tm.tm_hour = a_local.Hour();
    tm.tm_min = a_local.Minute();
    tm.tm_sec = a_local.Second();
    tm.tm_isdst = -1;  // let the time zone's rules decide
    // mktime reads the fields as local time, so the caller must pass a local date and not a UTC
    // one.
    return std::chrono::system_clock::from_time_t(std::mktime(&tm));
}

bool GameNotificationsPlatform::ScheduleNotification(const engine::LocalNotification& a_notification,
                                                     const DateTime& a_deliveryTime) const {
    return engine::LocalNotifications::Schedule(a_notification, ToTimePoint(a_deliveryTime));
}

void GameNotificationsPlatform::CancelAllScheduledNotifications() const { engine::LocalNotifications::CancelAll(); }

void GameNotificationsPlatform::ClearBadge() const { engine::LocalNotifications::ClearBadge(); }

void GameNotificationsPlatform::RequestAuthorization(engine::OwnedCallback<engine::NotificationPermission> a_answer) const {
    engine::LocalNotifications::RequestPermission(std::move(a_answer));
}

void GameNotificationsPlatform::Release() {
    // The flag lets an explicit Release be followed by the destructor's without releasing the
    // service twice.
    if (m_released) return;
    m_released = true;
    engine::LocalNotifications::Release();
}

}  // namespace ZelkoTools
