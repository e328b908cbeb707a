// The tattoo design reader: a design it accepts has finite numbers the stages can draw with.
#include "tests/fuzz/FuzzTarget.h"

#include <cmath>

#include "game/content/DesignData.h"

namespace {
// One bad coordinate is enough to fail the point.
bool Finite(engine::Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
}  // namespace

TS_FUZZ_LINKAGE int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    const auto text = fuzz::Text(data, size);
    // Malformed text gives a discarded value here, not an exception, so the reader's refusal path
    // is exercised as well.
    auto j = nlohmann::json::parse(text, nullptr, false);
    std::string error;
    if (auto d = DesignData::FromJson(j, error)) {
        TS_FUZZ_CHECK(std::isfinite(d->worldSize) && std::isfinite(d->lineWidth), "design sizes are finite");
        for (const auto& p : d->paths) {
            TS_FUZZ_CHECK(std::isfinite(p.length), "path length is finite");
            for (auto q : p.points) TS_FUZZ_CHECK(Finite(q), "path points are finite");
            // Trigger positions and widths are held to being finite only; no range or order along
            // the path is checked.
            for (const auto& t : p.triggers) TS_FUZZ_CHECK(std::isfinite(t.t) && std::isfinite(t.width), "trigger");
        }
        for (const auto& l : d->layers) {
            TS_FUZZ_CHECK(std::isfinite(l.share) && Finite(l.start), "layer share and start are finite");
            for (float b : l.bounds) TS_FUZZ_CHECK(std::isfinite(b), "layer bounds are finite");
        }
        (void)d->TransitionCount();
        // An accepted design may have no paths, or a first path without points, so both are tested
        // before either [0] is taken. The conversion's result is dropped; it only has to run.
        if (!d->paths.empty() && !d->paths[0].points.empty()) (void)d->ToLocal(d->paths[0].points[0]);
    } else {
        TS_FUZZ_CHECK(!error.empty(), "a refused design says why");
    }
    (void)DesignData::LoadFile(fuzz::Scratch::Write("design.json", text));
    return 0;
}

TS_FUZZ_REPLAY(DesignFuzz, "design")
