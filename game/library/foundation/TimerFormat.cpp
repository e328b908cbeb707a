/*
 * Rounds a duration to milliseconds, splits it into days, hours, minutes and seconds, and joins
 * the parts into text with unit postfixes or colons. The versions that take seconds and print
 * postfixes use the shared list, while those that take a TimeSpan use the caller's list and leave
 * the shared one alone.
 */
#include "game/library/foundation/TimerFormat.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace ZelkoTools {

namespace {
struct Parts {
    int64_t d, h, m, s;
};

Parts Split(TimerFormat::TimeSpan t) {
    // 93784500 ms gives 93784 s, which is 1 day, 2 hours, 3 minutes and 4 seconds. In a negative
    // span each non-zero part is negative: -90 s gives -1 minute and -30 seconds.
    int64_t totalSeconds = t.count() / 1000;  // truncates towards zero, like the parts of a span
    return {totalSeconds / 86400, totalSeconds / 3600 % 24, totalSeconds / 60 % 60, totalSeconds % 60};
}

// At least two digits, the sign in front of the padding.
std::string D2(int64_t v) {
    std::string digits = std::to_string(v < 0 ? -v : v);
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    return v < 0 ? "-" + digits : digits;
}

// A list shorter than four loses the missing postfixes instead of being read past its end; the
// empty string is static because a reference to it is returned.
const std::string& Id(const std::vector<std::string>& ids, size_t i) {
    static const std::string empty;
    return i < ids.size() ? ids[i] : empty;
}
}  // namespace

TimerFormat::TimeSpan TimerFormat::FromSeconds(double seconds) {
    double ms = seconds * 1000.0;
    // The product is tested, so a huge finite input that overflows to infinity also becomes 0,
    // like NaN.
    if (!std::isfinite(ms)) return TimeSpan(0);
    // Just under the largest int64_t, about 9.22e18, so the cast below stays in range.
    constexpr double kLimit = 9.2e18;
    if (ms > kLimit) ms = kLimit;
    if (ms < -kLimit) ms = -kLimit;
    return TimeSpan(static_cast<int64_t>(ms + (ms >= 0 ? 0.5 : -0.5)));
}

std::string TimerFormat::OneDigitTime(double Seconds) {
    Parts p = Split(FromSeconds(Seconds));
    const auto& ids = s_timeIds;
    // The largest non-zero unit alone, cut and not rounded: 7199 s is "1h" with the default
    // postfixes.
    if (p.d != 0) return std::to_string(p.d) + Id(ids, 0);
    if (p.h != 0) return std::to_string(p.h) + Id(ids, 1);
    if (p.m != 0) return std::to_string(p.m) + Id(ids, 2);
    return std::to_string(p.s) + Id(ids, 3);
}

std::string TimerFormat::ShortTime_ZeroesFree(double Seconds) {
    Parts p = Split(FromSeconds(Seconds));
    const auto& ids = s_timeIds;
    auto two = [&](int64_t a, size_t ia, int64_t b, size_t ib) {
        return std::to_string(a) + Id(ids, ia) + " " + std::to_string(b) + Id(ids, ib);
    };
    // 3725 s gives "1h 2m" with the default postfixes; the seconds are dropped once there is an
    // hour.
    if (p.d > 0) return two(p.d, 0, p.h, 1);
    if (p.h > 0) return two(p.h, 1, p.m, 2);
    return two(p.m, 2, p.s, 3);
}

std::string TimerFormat::ShortTime(double seconds) { return ShortTime(FromSeconds(seconds), s_timeIds); }

std::string TimerFormat::ShortTime(TimeSpan sec, const std::vector<std::string>& ids) {
    Parts p = Split(sec);
    auto two = [&](int64_t a, size_t ia, int64_t b, size_t ib) { return D2(a) + Id(ids, ia) + " " + D2(b) + Id(ids, ib); };
    if (p.d > 0) return two(p.d, 0, p.h, 1);
    if (p.h > 0) return two(p.h, 1, p.m, 2);
    return two(p.m, 2, p.s, 3);
}

std::string TimerFormat::LongTime(double seconds) { return LongTime(FromSeconds(seconds), s_timeIds); }

std::string TimerFormat::LongTime(TimeSpan sec, const std::vector<std::string>& ids) {
    Parts p = Split(sec);
    std::string hms = D2(p.h) + Id(ids, 1) + " " + D2(p.m) + Id(ids, 2) + " " + D2(p.s) + Id(ids, 3);
    if (p.d == 0) return hms;
    return D2(p.d) + Id(ids, 0) + " " + hms;
}

std::string TimerFormat::TimeWithoutLocale(double seconds) {
    Parts p = Split(FromSeconds(seconds));
    // 65 s gives "01:05" and 3725 s gives "01:02:05".
    if (p.d > 0) return D2(p.d) + ":" + D2(p.h) + ":" + D2(p.m) + ":" + D2(p.s);
    if (p.h > 0) return D2(p.h) + ":" + D2(p.m) + ":" + D2(p.s);
    return D2(p.m) + ":" + D2(p.s);
}

void TimerFormat::SetTimePostfixes(const std::vector<std::string>& newTimeIds) {
    if (newTimeIds.size() > 3) s_timeIds = newTimeIds;
}

}  // namespace ZelkoTools
