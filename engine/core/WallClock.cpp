/*
 * Tells the current date and time, from the system clock or from an instant pinned by Set, and
 * converts between time points, calendar fields and text. LocalNow and UtcNowTm both read through
 * UtcNow, so a pin reaches them too. A pinned clock still runs, but on the engine's unscaled time,
 * so it moves only when Time::Advance does.
 */
#include "engine/core/WallClock.h"

#include <ctime>

#include "engine/core/Time.h"

namespace engine {

WallClock::TimePoint WallClock::UtcNow() {
    const State& s = S();
    if (s.pinned) {
        // Pinned at 12:00:00 when the engine clock read 5 s, it gives 12:00:02.5 once that clock
        // reads 7.5 s.
        double elapsed = Time::realtimeSinceStartup() - s.pinnedAt;
        return *s.pinned + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                               std::chrono::duration<double>(elapsed));
    }
    return std::chrono::system_clock::now();
}

std::tm WallClock::ToLocal(TimePoint t) {
    std::time_t tt = std::chrono::system_clock::to_time_t(t);
    std::tm out{};
    localtime_r(&tt, &out);
    return out;
}

std::tm WallClock::ToUtc(TimePoint t) {
    std::time_t tt = std::chrono::system_clock::to_time_t(t);
    std::tm out{};
    gmtime_r(&tt, &out);
    return out;
}

std::tm WallClock::LocalNow() { return ToLocal(UtcNow()); }
std::tm WallClock::UtcNowTm() { return ToUtc(UtcNow()); }

void WallClock::Set(TimePoint t) {
    S().pinned = t;
    // Kept with the pin so that UtcNow adds only the engine time passed since this call.
    S().pinnedAt = Time::realtimeSinceStartup();
}

void WallClock::Reset() { S().pinned.reset(); }

namespace {

// month must be 1 to 12, as it indexes the table. 2000 and 2024 are leap years, 1900 is not.
int DaysIn(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

}  // namespace

// Accepts exactly the 19 characters of shape, read as local time, or the same followed by Z, read
// as UTC. Other text, a field out of range or a local time that does not exist gives nullopt.
std::optional<WallClock::TimePoint> WallClock::Parse(const std::string& text) {
    static const std::string shape = "dddd-dd-ddTdd:dd:dd";
    const bool utc = text.size() == shape.size() + 1 && text.back() == 'Z';
    if (text.size() != shape.size() + (utc ? 1 : 0)) return std::nullopt;
    for (size_t i = 0; i < shape.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (shape[i] == 'd' ? !digit : text[i] != shape[i]) return std::nullopt;
    }
    auto field = [&](size_t at, size_t n) { return std::stoi(text.substr(at, n)); };  // digits only: cannot throw
    const int y = field(0, 4), mo = field(5, 2), d = field(8, 2), h = field(11, 2), mi = field(14, 2), s = field(17, 2);
    // The month is checked before DaysIn is called, which relies on it; 2023-02-29 fails here
    // because that month has 28 days.
    if (y < kMinYear || y > kMaxYear || mo < 1 || mo > 12 || d < 1 || d > DaysIn(y, mo) || h > 23 || mi > 59 || s > 59)
        return std::nullopt;
    std::tm tm{};
    // tm counts years from 1900 and months from 0, so March 2024 is stored as 124 and 2.
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    if (utc) {
        // Days since 1970 from the calendar itself: no time zone, no -1 ambiguity.
        const std::chrono::year_month_day ymd{std::chrono::year{y}, std::chrono::month{static_cast<unsigned>(mo)},
                                              std::chrono::day{static_cast<unsigned>(d)}};
        return TimePoint(std::chrono::sys_days(ymd).time_since_epoch() + std::chrono::hours(h) +
                                 std::chrono::minutes(mi) + std::chrono::seconds(s));
    }
    // A negative value lets mktime work out whether daylight saving applies.
    tm.tm_isdst = -1;
    // mktime rewrites tm into normal form, so the requested fields are kept for the comparison.
    std::tm asked = tm;
    const std::time_t t = std::mktime(&tm);
    // A local time skipped by a clock change comes back moved: it does not exist here.
    std::tm back{};
    // Where clocks jump from 02:00 to 03:00, 02:30 comes back as another hour and is refused. The
    // comparison also tells a failed mktime, which returns -1, from a real time one second before
    // 1970.
    if (!localtime_r(&t, &back) || back.tm_year != asked.tm_year || back.tm_mon != asked.tm_mon ||
        back.tm_mday != asked.tm_mday || back.tm_hour != asked.tm_hour || back.tm_min != asked.tm_min ||
        back.tm_sec != asked.tm_sec)
        return std::nullopt;
    return std::chrono::system_clock::from_time_t(t);
}

}  // namespace engine
