#pragma once
#include <chrono>
#include <string>
#include <vector>

namespace ZelkoTools {

// Durations as short and long texts for timers and countdowns. The unit postfixes (day, hour,
// minute, second) default to "d", "h", "m", "s"; the localisation replaces them.
class TimerFormat {
public:
    using TimeSpan = std::chrono::milliseconds;

    // Seconds rounded to the nearest millisecond (halves away from zero).
    static TimeSpan FromSeconds(double seconds);

    static std::string OneDigitTime(double Seconds);
    static std::string ShortTime_ZeroesFree(double Seconds);
    static std::string ShortTime(double seconds);
    static std::string ShortTime(TimeSpan sec, const std::vector<std::string>& timePostfixes);
    static std::string LongTime(double seconds);
    static std::string LongTime(TimeSpan sec, const std::vector<std::string>& timePostfixes);
    static std::string TimeWithoutLocale(double seconds);

    // Replaces the postfixes only when more than 3 are given.
    static void SetTimePostfixes(const std::vector<std::string>& newTimeIds);
    static const std::vector<std::string>& TimeIds() { return s_timeIds; }

private:
    static inline std::vector<std::string> s_timeIds = {"d", "h", "m", "s"};
};

}  // namespace ZelkoTools
