/*
 * Schedules local reminders when the game loses focus and withdraws them when it returns.
 * Initialize picks the channel and texts, then starts InitRoutine, which creates the platform and
 * calls OnForeground once the permission request is answered. From then on OnApplicationFocus
 * switches between OnForeground, which cancels what is scheduled, and OnBackground, which
 * schedules the fixed reminders and the queued notifications. CreateNotification only adds to that
 * queue.
 */
#include "game/library/ui/GameNotificationsManager.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/routine/Wait.h"
#include "game/library/foundation/Locale.h"
#include "game/library/foundation/Persistence.h"
#include "game/library/foundation/Utils.h"

namespace ZelkoTools {

void GameNotificationsManager::Initialize(const std::string& a_channelName,
                                          const std::vector<std::string>* a_notificationStrings) {
    m_channelID = a_channelName.empty() ? Utils::AppPackageId : a_channelName;
    if (a_notificationStrings) {
        m_notificationTexts = *a_notificationStrings;
    } else {
        m_notificationTexts.clear();
        for (const char* sid : kTextSids) m_notificationTexts.push_back(Locale::GetText(sid));
    }
    StartCoroutine(InitRoutine());
}

engine::Routine GameNotificationsManager::InitRoutine() {
    // A repeated Initialize has already replaced the channel id and texts by now, but the existing
    // platform and queue are kept.
    if (Initialized) {
        engine::Log::Warning("NotificationsManager already initialized.");
        co_return;
    }
    PendingNotifications.emplace();
    Platform = std::make_unique<GameNotificationsPlatform>(
        engine::NotificationChannel{m_channelID, kChannelName, kChannelDescription});
    // Set before the permission answer arrives, so focus changes and CreateNotification are
    // handled while the routine still waits.
    Initialized = true;

    // Shared ownership keeps the flag alive for the callback even if the coroutine is gone first.
    // The answer's value is ignored: granted or denied, the routine goes on.
    auto answered = std::make_shared<bool>(false);
    Platform->RequestAuthorization({[answered](engine::NotificationPermission) { *answered = true; }, this});
    // Polled: a capturing lambda inside a co_await expression is miscompiled by g++ 12.
    while (!*answered) co_await engine::NextFrame();
    OnForeground();
}

void GameNotificationsManager::OnApplicationFocus(bool a_focus) {
    if (!Initialized) return;
    inForeground = a_focus;
    if (a_focus) OnForeground();
    else OnBackground();
}

void GameNotificationsManager::OnForeground() {
    if (!Platform) return;
    Platform->ClearBadge();
    Platform->CancelAllScheduledNotifications();
    // The cancel above also took the queued notifications off the platform; without this reset
    // OnBackground would skip them next time.
    if (PendingNotifications)
        for (auto& p : *PendingNotifications) p.Scheduled = false;
    Persistence::AddVisitedTime(DateTime::Now());
}

void GameNotificationsManager::ScheduleNow(ENotificationType a_id, int a_firstText, const DateTime& a_when) {
    // Texts lie in pairs, title first and body right after, so a_firstText 4 uses entries 4 and 5.
    // An index past the end gives empty text.
    const auto text = [this](int i) { return size_t(i) < m_notificationTexts.size() ? m_notificationTexts[size_t(i)] : std::string(); };
    Platform->ScheduleNotification(MakeNotification(int(a_id), text(a_firstText), text(a_firstText + 1)), a_when);
}

void GameNotificationsManager::OnBackground() {
    if (!Platform) return;
    const DateTime now = DateTime::Now();
    const int64_t hour = Persistence::GetMostVisitedTime();
    const DateTime midnight(now.Year(), now.Month(), now.Day());
    // Counts from today's midnight: with hour 18, at(1) is 18:00 tomorrow, whatever the time is
    // now.
    const auto at = [&](int days) { return midnight.AddSeconds(days * 86400 + hour * 3600); };
    ScheduleNow(ENotificationType::DAY_NEXT, 0, at(1));
    ScheduleNow(ENotificationType::DAY_2, 2, at(2));
    ScheduleNow(ENotificationType::DAY_3, 4, at(3));
    ScheduleNow(ENotificationType::DAY_7, 6, at(7));
    // The 8-hour reminder only goes out when its text was actually localised.
    if (m_notificationTexts.size() >= size_t(kTextCount) && !m_notificationTexts[8].starts_with("SID_"))
        ScheduleNow(ENotificationType::HOURS, 8, now.AddSeconds(8 * 3600));

    if (!PendingNotifications) return;
    for (auto& p : *PendingNotifications) {
        // An entry already handed over is not scheduled twice, and one whose time has come is
        // skipped but stays in the list.
        if (p.Scheduled || p.DeliveryTime <= now) continue;
        Platform->ScheduleNotification(p.Notification, p.DeliveryTime);
        p.Scheduled = true;
    }
}

engine::LocalNotification GameNotificationsManager::MakeNotification(int a_id, const std::string& a_title,
                                                                     const std::string& a_body) const {
    // Only the body is unescaped; the title is passed on as written.
    return Platform->CreateNotification(a_id, a_title, Unescape(a_body), kBadgeNumber);
}

void GameNotificationsManager::CreateNotification(int a_id, const std::string& a_title, const std::string& a_body,
                                                  const DateTime& a_deliveryTime) {
    if (!Initialized) {
        engine::Log::Error("Must call Initialize() first.");
        return;
    }
    if (!Platform || !PendingNotifications) return;
    // Built now but handed to the platform by OnBackground, and only if its delivery time is still
    // ahead then.
    PendingNotifications->push_back({MakeNotification(a_id, a_title, a_body), a_deliveryTime, false, false});
}

void GameNotificationsManager::CancelAllNotifications() {
    if (!Initialized) {
        engine::Log::Error("Must call Initialize() first.");
        return;
    }
    if (!Platform) return;
    // Both the platform and the queue are emptied, so queued notifications do not come back. The
    // fixed reminders do, as OnBackground makes them anew.
    Platform->CancelAllScheduledNotifications();
    if (PendingNotifications) PendingNotifications->clear();
}

void GameNotificationsManager::OnDestroy() {
    if (Platform) Platform->Release();
}

namespace {
// Writes one to three bytes, enough for the four hex digits Unescape reads, at most 0xFFFF. For
// example 0xE9 becomes C3 A9, and 0x20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}
// Returns -1 for a character that is no hex digit, which makes Unescape reject the sequence.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

std::string GameNotificationsManager::Unescape(const std::string& a_text) {
    std::string out;
    out.reserve(a_text.size());
    for (size_t i = 0; i < a_text.size(); ++i) {
        char c = a_text[i];
        // A backslash at the very end has nothing to escape and is copied as it is.
        if (c != '\\' || i + 1 >= a_text.size()) {
            out += c;
            continue;
        }
        char e = a_text[++i];
        switch (e) {
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'a': out += '\a'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'v': out += '\v'; break;
            case 'e': out += '\x1b'; break;
            case 'u': {
                uint32_t cp = 0;
                bool ok = true;
                for (int k = 1; ok && k <= 4; ++k) {
                    // i stands on the u, so the digits are at i + 1 to i + 4; a position past the
                    // end counts as a bad digit.
                    int v = i + size_t(k) < a_text.size() ? HexValue(a_text[i + size_t(k)]) : -1;
                    if (v < 0) ok = false;
                    else cp = cp * 16 + uint32_t(v);
                }
                if (ok) {
                    AppendUtf8(out, cp);
                    // Skips the four digits; the loop's own ++i then moves on to the character
                    // after them.
                    i += 4;
                } else {
                    // A broken sequence stays literal: backslash and u are written here and i does
                    // not move, so what follows is read as ordinary text.
                    out += '\\';
                    out += e;
                }
                break;
            }
            default: out += e; break;  // \\ \" \' and any other character stand for themselves
        }
    }
    return out;
}

}  // namespace ZelkoTools
