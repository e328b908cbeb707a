// The ink palette reader and its colour parser.
#include "tests/fuzz/FuzzTarget.h"

#include "game/content/PaletteData.h"

namespace {
// Both ends count as inside, so 0 and 1 pass. NaN fails both comparisons and infinity fails one,
// so no separate isfinite is needed.
bool Unit(const engine::Color& c) {
    auto in = [](float v) { return v >= 0 && v <= 1; };
    return in(c.r) && in(c.g) && in(c.b) && in(c.a);
}
}  // namespace

TS_FUZZ_LINKAGE int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    const auto text = fuzz::Text(data, size);
    // The whole input is tried as a colour before it is parsed as JSON, so one corpus serves both
    // parsers.
    if (auto c = PaletteData::ParseColor(std::string(text))) TS_FUZZ_CHECK(Unit(*c), "a parsed colour is within 0..1");
    auto j = nlohmann::json::parse(text, nullptr, false);
    std::string error;
    if (auto p = PaletteData::FromJson(j, error)) {
        for (const auto& ink : p->colorItems)
            TS_FUZZ_CHECK(Unit(ink.paintingItem) && Unit(ink.gradientColor1) && Unit(ink.gradientColor2), "ink colours");
        // A lookup that finds nothing is tolerated; a hit must carry the colour index that was
        // asked for.
        for (const auto& pack : p->packStartColors)
            for (const auto& item : pack.items)
                if (auto* found = p->Find(pack.packNames, item.colorIndex))
                    TS_FUZZ_CHECK(found->colorIndex == item.colorIndex, "a start entry is found by its keys");
    } else {
        TS_FUZZ_CHECK(!error.empty(), "a refused palette says why");
    }
    (void)PaletteData::LoadFile(fuzz::Scratch::Write("palette.json", text));
    return 0;
}

TS_FUZZ_REPLAY(PaletteFuzz, "palette")
