#include "engine/core/WallClock.h"

#include <cstdio>
#include <ctime>

#include "engine/core/Time.h"

namespace engine {

WallClock::TimePoint WallClock::UtcNow() {
    if (s_pinned) {
        double elapsed = Time::realtimeSinceStartup() - s_pinnedAt;
        return *s_pinned + std::chrono::duration_cast<std::chrono::system_clock::duration>(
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
    s_pinned = t;
    s_pinnedAt = Time::realtimeSinceStartup();
}

void WallClock::Reset() { s_pinned.reset(); }

std::optional<WallClock::TimePoint> WallClock::Parse(const std::string& text) {
    int y, mo, d, h, mi, s;
    char z = 0;
    int n = std::sscanf(text.c_str(), "%d-%d-%dT%d:%d:%d%c", &y, &mo, &d, &h, &mi, &s, &z);
    if (n < 6 || mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 60)
        return std::nullopt;
    if (n == 7 && z != 'Z') return std::nullopt;
    if (y < 1900 || y > 2200) return std::nullopt;  // within what the clock's nanosecond count holds
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    tm.tm_isdst = -1;
    std::time_t tt = (n == 7) ? timegm(&tm) : mktime(&tm);
    if (tt == static_cast<std::time_t>(-1)) return std::nullopt;
    return std::chrono::system_clock::from_time_t(tt);
}

}  // namespace engine
