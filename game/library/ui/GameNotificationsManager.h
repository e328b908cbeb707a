#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"
#include "game/library/foundation/DateTime.h"
#include "game/library/ui/GameNotificationsPlatform.h"
#include "game/library/ui/PendingNotification.h"

namespace ZelkoTools {

// Schedules the reminders that bring the player back when the app goes to the background
// (next day, days 2, 3 and 7 at the most visited hour, and one 8 hours later when localised)
// and cancels them all when it comes back. Does nothing until Initialize.
class GameNotificationsManager : public engine::Component {
public:
    enum class ENotificationType { DAY_NEXT = 1, DAY_2 = 2, DAY_3 = 3, DAY_7 = 4, HOURS = 5, ALL = 6 };

    static constexpr const char* kChannelName = "ZelkoNotifications";
    static constexpr const char* kChannelDescription = "Game notifications";
    static constexpr int kBadgeNumber = 2;
    static constexpr int kTextCount = 10;
    static inline const char* const kTextSids[kTextCount] = {
        "SID_NOTIF_DAY1_T", "SID_NOTIF_DAY1_D", "SID_NOTIF_DAY2_T",   "SID_NOTIF_DAY2_D",   "SID_NOTIF_DAY3_T",
        "SID_NOTIF_DAY3_D", "SID_NOTIF_DAY7_T", "SID_NOTIF_DAY7_D", "SID_NOTIF_8HOURS_T", "SID_NOTIF_8HOURS_D"};

    GameNotificationsManager() = default;
    // The platform and the pending list belong to one live manager; a copy starts uninitialised.
    GameNotificationsManager(const GameNotificationsManager& o) : engine::Component(o) {}

    std::unique_ptr<GameNotificationsPlatform> Platform;
    std::optional<std::vector<PendingNotification>> PendingNotifications;
    bool Initialized = false;
    bool inForeground = true;
    std::vector<std::string> m_notificationTexts;
    std::string m_channelID;

    // An empty channel name becomes the app's package id; no texts: the ten localised ones.
    void Initialize(const std::string& a_channelName, const std::vector<std::string>* a_notificationStrings = nullptr);
    void CreateNotification(int a_id, const std::string& a_title, const std::string& a_body, const DateTime& a_deliveryTime);
    void CancelAllNotifications();

    void OnApplicationFocus(bool a_focus) override;
    void OnDestroy() override;

    // Escape sequences (\n, \t, \", \\, \uXXXX ...) turned into the characters they stand for.
    static std::string Unescape(const std::string& a_text);

private:
    engine::Routine InitRoutine();
    void OnForeground();
    void OnBackground();
    void ScheduleNow(ENotificationType a_id, int a_firstText, const DateTime& a_when);
    engine::LocalNotification MakeNotification(int a_id, const std::string& a_title, const std::string& a_body) const;
};

}  // namespace ZelkoTools
