// The command line: the first line of an input goes to the value readers on their own (the pinned
// clock, sizes, a forced draw, the engine's clock reader); every further line is one argument to
// the game's real option parser. A value it accepts means what it says and lies in its range;
// anything else is refused with a reason, never wrapped or bent.
#include "tests/fuzz/FuzzTarget.h"

#include <cctype>
#include <cmath>
#include <ctime>
#include <vector>

#include "app/CommandLine.h"
#include "engine/core/WallClock.h"

namespace {
// "YYYY-MM-DDTHH:MM:SSZ" with every field at its full width.
bool Canonical(const std::string& s) {
    static const std::string shape = "dddd-dd-ddTdd:dd:ddZ";
    if (s.size() != shape.size()) return false;
    for (size_t i = 0; i < s.size(); ++i)
        if (shape[i] == 'd' ? !std::isdigit(static_cast<unsigned char>(s[i])) : s[i] != shape[i]) return false;
    return true;
}

std::string Utc(std::chrono::system_clock::time_point t) {
    const std::tm tm = engine::WallClock::ToUtc(t);
    char back[64];
    std::snprintf(back, sizeof back, "%04d-%02d-%02dT%02d:%02d:%02dZ", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_hour, tm.tm_min, tm.tm_sec);
    return back;
}
}  // namespace

TS_FUZZ_LINKAGE int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    const std::string text(fuzz::Text(data, size));
    const size_t nl = text.find('\n');
    const std::string first = text.substr(0, nl);

    if (auto t = engine::WallClock::Parse(first); t && Canonical(first) && first.compare(17, 2, "60") != 0)
        TS_FUZZ_CHECK(Utc(*t) == first, "the engine's clock reader gives the moment named");
    if (auto t = CommandLine::ParseClock(first); t && first.back() == 'Z')
        TS_FUZZ_CHECK(Utc(*t) == first, "a pinned clock is the moment given");

    int w = 0, h = 0;
    if (CommandLine::ParseSize(first, w, h))
        TS_FUZZ_CHECK(w >= CommandLine::kMinSize && h >= CommandLine::kMinSize && w <= CommandLine::kMaxSize &&
                          h <= CommandLine::kMaxSize,
                      "a size in range");
    std::string name;
    int value = 0;
    (void)CommandLine::ParseForce(first, name, value);

    if (nl == std::string::npos) return 0;
    std::vector<std::string> args{"tattoo-salon"};
    for (size_t at = nl + 1; at <= text.size() && args.size() < 64;) {
        const size_t end = std::min(text.find('\n', at), text.size());
        args.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    const CommandLine::Result r = CommandLine::Parse(args);
    if (r.exitCode) {
        TS_FUZZ_CHECK(*r.exitCode == 0 || *r.exitCode == 2, "help ends 0, a refusal 2");
        TS_FUZZ_CHECK(*r.exitCode == 0 || !r.err.empty(), "a refusal says why");
        return 0;
    }
    const AppOptions& o = r.options;
    TS_FUZZ_CHECK(o.step >= CommandLine::kMinStep && o.step <= CommandLine::kMaxStep, "the step in range");
    TS_FUZZ_CHECK(!o.seconds || (std::isfinite(*o.seconds) && *o.seconds >= 0 && *o.seconds <= CommandLine::kMaxSeconds),
                  "the run's length in range");
    TS_FUZZ_CHECK(r.windowWidth >= CommandLine::kMinSize && r.windowHeight <= CommandLine::kMaxSize, "the window in range");
    TS_FUZZ_CHECK(o.levels >= 1 && o.levels <= CommandLine::kMaxLevels, "levels in range");
    TS_FUZZ_CHECK(o.miss >= 0 && o.miss <= CommandLine::kMaxCount, "misses in range");
    TS_FUZZ_CHECK(!o.area || (*o.area >= 1 && *o.area <= CommandLine::kMaxCount), "the area in range");
    TS_FUZZ_CHECK(o.clock.empty() == !r.clockAt, "a given clock is pinned");
    TS_FUZZ_CHECK(r.forced.size() == o.force.size(), "every forced draw is applied");
    return 0;
}

TS_FUZZ_REPLAY(OptionsFuzz, "options")
