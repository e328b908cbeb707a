/*
 * Stores a date and time as one count of seconds and derives the calendar fields from it with the
 * chrono calendar. The constructor, reached also from the clock, std::tm and parsing, turns fields
 * into that count. Each day is 86400 seconds long, with no daylight saving adjustment.
 */
#include "game/library/foundation/DateTime.h"

#include <chrono>
#include <cstdio>

#include "engine/core/WallClock.h"

namespace ZelkoTools {

namespace {
using namespace std::chrono;

const sys_days kEpoch = sys_days(year{1} / January / 1);

bool ValidDate(int y, int mo, int d) {
    if (y < 1 || y > 9999 || mo < 1 || mo > 12 || d < 1) return false;
    // Refuses days the month lacks: February 29 passes for 2024 but not for 2023.
    return year_month_day(year{y}, month{unsigned(mo)}, day{unsigned(d)}).ok();
}

// Reads exactly `width` decimal digits at `pos`.
std::optional<int> Digits(std::string_view text, size_t pos, size_t width) {
    if (pos + width > text.size()) return std::nullopt;
    int v = 0;
    for (size_t i = pos; i < pos + width; ++i) {
        char c = text[i];
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return v;
}
}  // namespace

DateTime::DateTime(int y, int mo, int d, int h, int mi, int s) {
    if (!ValidDate(y, mo, d) || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59) return;
    auto days = (sys_days(year{y} / month{unsigned(mo)} / day{unsigned(d)}) - kEpoch).count();
    // January 2 of year 1 at 01:00:00 gives 1 * 86400 + 3600 = 90000. The cast comes before the
    // product because a present-day count of about 738,000 days times 86400 exceeds 32 bits.
    _seconds = int64_t(days) * 86400 + h * 3600 + mi * 60 + s;
}

DateTime DateTime::FromTm(const std::tm& tm) {
    // std::tm counts years from 1900 and months from 0, so tm_year 124 with tm_mon 0 is January
    // 2024.
    return DateTime(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
}

DateTime DateTime::Now() { return FromTm(engine::WallClock::LocalNow()); }

namespace {
year_month_day DateOf(int64_t seconds) {
    // The division drops the time of day; it rounds correctly because the count is never negative.
    return year_month_day(kEpoch + days(seconds / 86400));
}
}  // namespace

int DateTime::Year() const { return int(DateOf(_seconds).year()); }
int DateTime::Month() const { return int(unsigned(DateOf(_seconds).month())); }
int DateTime::Day() const { return int(unsigned(DateOf(_seconds).day())); }
// For 90000 the remainder is 3600, so the hour is 1.
int DateTime::Hour() const { return int(_seconds % 86400 / 3600); }
int DateTime::Minute() const { return int(_seconds % 3600 / 60); }
int DateTime::Second() const { return int(_seconds % 60); }

DateTime DateTime::AddSeconds(int64_t s) const {
    DateTime out;
    int64_t v = _seconds + s;
    // Going back past the empty time stops there, which keeps the count non-negative for the field
    // getters.
    out._seconds = v < 0 ? 0 : v;
    return out;
}

std::string DateTime::Format(bool withSeconds) const {
    char buf[32];
    if (withSeconds)
        std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", Month(), Day(), Year(), Hour(), Minute(), Second());
    else
        std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d", Month(), Day(), Year(), Hour(), Minute());
    return buf;
}

std::optional<DateTime> DateTime::ParseExact(std::string_view t, bool withSeconds) {
    // Checked first so that the fixed positions read below lie within the text.
    if (t.size() != (withSeconds ? 19u : 16u)) return std::nullopt;
    if (t[2] != '/' || t[5] != '/' || t[10] != ' ' || t[13] != ':') return std::nullopt;
    if (withSeconds && t[16] != ':') return std::nullopt;
    auto mo = Digits(t, 0, 2), d = Digits(t, 3, 2), y = Digits(t, 6, 4), h = Digits(t, 11, 2), mi = Digits(t, 14, 2);
    std::optional<int> s = withSeconds ? Digits(t, 17, 2) : std::optional<int>(0);
    if (!mo || !d || !y || !h || !mi || !s) return std::nullopt;
    // Only upper limits are needed for the time, as Digits accepts no sign.
    if (!ValidDate(*y, *mo, *d) || *h > 23 || *mi > 59 || *s > 59) return std::nullopt;
    return DateTime(*y, *mo, *d, *h, *mi, *s);
}

}  // namespace ZelkoTools
