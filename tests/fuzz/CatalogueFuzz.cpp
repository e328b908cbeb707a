// The pack catalogue and the body-area catalogue: what they accept can be looked up by its own
// numbers, and refusals say why.
#include "tests/fuzz/FuzzTarget.h"

#include <cmath>

#include "game/content/AreaCatalogData.h"
#include "game/content/PackCatalogData.h"

TS_FUZZ_LINKAGE int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    const auto text = fuzz::Text(data, size);
    auto j = nlohmann::json::parse(text, nullptr, false);
    std::string error;
    if (auto c = PackCatalogData::FromJson(j, error)) {
        // Only a non-null answer is asked for. If two packs share a number, finding either one
        // satisfies the check.
        for (const auto& p : c->packs) TS_FUZZ_CHECK(c->FindPack(p.number) != nullptr, "a pack is found by its number");
    } else {
        TS_FUZZ_CHECK(!error.empty(), "a refused catalogue says why");
    }
    // Both readers share this string. Without the clear, a reason left by the pack reader would
    // let a silent refusal by the area reader pass the last check.
    error.clear();
    if (auto a = AreaCatalogData::FromJson(j, error)) {
        // The flag picks the list and is also handed to Find, so an area is looked up on the side
        // it was listed under.
        for (bool girl : {false, true})
            for (const auto& area : girl ? a->girl : a->boy) {
                TS_FUZZ_CHECK(a->Find(girl, area.area) != nullptr, "an area is found by its number");
                TS_FUZZ_CHECK(std::isfinite(area.at.x) && std::isfinite(area.at.y) && std::isfinite(area.at.z) &&
                                  std::isfinite(area.size.x) && std::isfinite(area.size.y),
                              "area placement is finite");
            }
    } else {
        TS_FUZZ_CHECK(!error.empty(), "a refused area catalogue says why");
    }
    // Written once for both loaders, since another Write would empty the folder first. Their
    // results are dropped: the calls only have to return.
    const auto file = fuzz::Scratch::Write("catalogue.json", text);
    (void)PackCatalogData::LoadFile(file);
    (void)AreaCatalogData::LoadFile(file);
    return 0;
}

TS_FUZZ_REPLAY(CatalogueFuzz, "catalogue")
