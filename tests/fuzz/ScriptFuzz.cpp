// The scripted-input parser: every line it keeps is one the player can run to its end (finite
// times, a known action with what it needs), and every other non-blank line is reported.
#include "tests/fuzz/FuzzTarget.h"

#include <cmath>
#include <vector>

#include "app/ScriptPlayer.h"

TS_FUZZ_LINKAGE int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    using SP = ScriptPlayer;
    const std::string text(fuzz::Text(data, size));
    std::vector<std::string> errors;
    const auto lines = SP::Parse(text, &errors);
    int previous = 0;
    for (const auto& l : lines) {
        TS_FUZZ_CHECK(l.number > previous, "line numbers go up");
        previous = l.number;
        TS_FUZZ_CHECK(std::isfinite(l.time) && l.time >= 0, "a kept line waits a finite time");
        TS_FUZZ_CHECK(std::isfinite(l.point.x) && std::isfinite(l.point.y), "a kept point is finite");
        TS_FUZZ_CHECK(std::isfinite(l.seconds), "advance-clock moves a finite time");
        if (l.action == SP::ActionKind::Swipe) {
            TS_FUZZ_CHECK(std::isfinite(l.duration) && l.duration >= 0, "a swipe lasts a finite time");
            TS_FUZZ_CHECK(std::isfinite(l.length) && l.length > 0, "a swipe has a finite length");
            TS_FUZZ_CHECK(l.direction == "up" || l.direction == "down" || l.direction == "left" || l.direction == "right",
                          "a swipe has a direction");
        }
        if (l.action == SP::ActionKind::Tap) TS_FUZZ_CHECK(!l.widget.empty(), "a tap names a widget");
    }
    // The file path reads the same text the same way.
    const auto file = fuzz::Scratch::Write("input.script", text);
    if (auto loaded = SP::LoadFile(file)) TS_FUZZ_CHECK(loaded->size() == lines.size(), "file and text parse alike");
    return 0;
}

TS_FUZZ_REPLAY(ScriptFuzz, "script")
