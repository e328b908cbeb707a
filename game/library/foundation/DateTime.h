#pragma once
#include <compare>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace ZelkoTools {

// A local calendar date and time to the second, with no time zone attached. The default value
// is the empty time: year 1, January 1, 00:00:00.
class DateTime {
public:
    DateTime() = default;
    // Out-of-range fields give the empty time.
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

    static DateTime MinValue() { return DateTime(); }
    // The current local time from the engine's wall clock.
    static DateTime Now();
    static DateTime FromTm(const std::tm& tm);

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    bool IsMinValue() const { return _seconds == 0; }

    DateTime AddSeconds(int64_t seconds) const;
    DateTime AddMinutes(double minutes) const { return AddSeconds(static_cast<int64_t>(minutes * 60)); }
    // (this - other) in fractional minutes.
    double MinutesSince(const DateTime& other) const { return static_cast<double>(_seconds - other._seconds) / 60.0; }

    // "MM/dd/yyyy HH:mm" or, with seconds, "MM/dd/yyyy HH:mm:ss"; culture-independent.
    std::string Format(bool withSeconds) const;
    // Exactly that format (every field its full width, valid calendar date), else nothing.
    static std::optional<DateTime> ParseExact(std::string_view text, bool withSeconds);

    auto operator<=>(const DateTime&) const = default;

private:
    int64_t _seconds = 0;  // since 0001-01-01 00:00:00
};

}  // namespace ZelkoTools
