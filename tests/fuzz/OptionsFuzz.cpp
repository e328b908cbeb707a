// The command line's value parsers: the pinned clock, the window size and the automatic player's
// lists. A value they accept means what it says; anything else is refused, never wrapped or bent.
#include "tests/fuzz/FuzzTarget.h"

#include <cctype>
#include <ctime>

#include "app/HeadlessRun.h"
#include "app/WindowClient.h"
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

std::string Line(const std::string& text, size_t& at) {
    if (at > text.size()) return {};
    const size_t end = std::min(text.find('\n', at), text.size());
    std::string line = text.substr(at, end - at);
    at = end + 1;
    return line;
}
}  // namespace

TS_FUZZ_LINKAGE int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    const std::string text(fuzz::Text(data, size));

    if (auto t = engine::WallClock::Parse(text); t && Canonical(text) && text.compare(17, 2, "60") != 0) {
        const std::tm tm = engine::WallClock::ToUtc(*t);
        char back[64];
        std::snprintf(back, sizeof back, "%04d-%02d-%02dT%02d:%02d:%02dZ", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                      tm.tm_hour, tm.tm_min, tm.tm_sec);
        TS_FUZZ_CHECK(text == back, "a pinned clock is the moment given");
    }

    int w = 0, h = 0;
    if (WindowClient::ParseSize(text, w, h)) TS_FUZZ_CHECK(w >= 1 && h >= 1 && w <= 16384 && h <= 16384, "window size");

    // The automatic player's options, one a line: miss windows, pick, money.
    size_t at = 0;
    AppOptions o;
    o.autoplay = true;
    o.missWindows = Line(text, at);
    o.pick = Line(text, at);
    o.money = at <= text.size() ? Line(text, at) : "plain";
    AutoplayOptions a;
    (void)AutoplayFromOptions(o, a);
    return 0;
}

TS_FUZZ_REPLAY(OptionsFuzz, "options")
