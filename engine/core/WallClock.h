#pragma once
#include <chrono>
#include <optional>
#include <string>

#include "engine/core/EngineContext.h"

namespace engine {

// The calendar clock game code compares stored times with. Tests and `--clock` can pin it to a
// moment; it then advances with game frames' unscaled time, so waits still pass.
class WallClock {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    static TimePoint UtcNow();
    // Local time as a calendar breakdown (uses the process's time zone, TZ honoured).
    static std::tm LocalNow();
    static std::tm UtcNowTm();
    static std::tm ToLocal(TimePoint t);
    static std::tm ToUtc(TimePoint t);

    static void Set(TimePoint t);  // pins "now" to t at the current frame time
    static void Reset();           // back to the system clock
    static bool IsSet() { return S().pinned.has_value(); }
    // Parses "YYYY-MM-DDTHH:MM:SS" with an optional trailing "Z" (UTC), otherwise local time:
    // every field at full width, years kMinYear..kMaxYear, and only moments that exist (no Feb 31,
    // no second 60, no local time skipped by a clock change).
    static constexpr int kMinYear = 1970, kMaxYear = 2200;
    static std::optional<TimePoint> Parse(const std::string& text);

private:
    // The pin belongs to the engine context: every run starts on the system clock.
    struct State {
        std::optional<TimePoint> pinned;
        double pinnedAt = 0;  // Time::realtimeSinceStartup() when pinned
    };
    static State& S() { return EngineContext::Current().Get<State>(); }
};

}  // namespace engine
