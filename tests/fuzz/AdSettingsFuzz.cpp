// The ad settings: the simulator's file (--ads) and the ad network's configuration file. What
// they accept must be usable as it stands: shares within 0..1, times finite and not negative.
#include "tests/fuzz/FuzzTarget.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/platform/AdSimulatorConfig.h"
#include "game/ads/MAXCustomSettings.h"

namespace {
// Any comparison with NaN is false, so the range check on the fill rate refuses NaN and infinity
// by itself. The times have no upper bound, so they need isfinite as well: infinity would pass >=
// 0.
void CheckFormat(const engine::AdFormatSettings& f) {
    TS_FUZZ_CHECK(f.fillRate >= 0 && f.fillRate <= 1, "fill rate within 0..1");
    TS_FUZZ_CHECK(std::isfinite(f.loadLatencySeconds) && f.loadLatencySeconds >= 0, "load latency");
    TS_FUZZ_CHECK(std::isfinite(f.displaySeconds) && f.displaySeconds >= 0, "display time");
    // Revenue has no sign rule here; a negative finite amount passes.
    TS_FUZZ_CHECK(std::isfinite(f.revenue), "revenue");
    // Both counts may go down to -1 and no lower, and neither has an upper bound here.
    TS_FUZZ_CHECK(f.failNextLoads >= -1 && f.failNextDisplays >= -1, "failure counts");
}
}  // namespace

TS_FUZZ_LINKAGE int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    const auto text = fuzz::Text(data, size);
    // Both readers below get this one file, so each input is tried in both formats.
    const auto file = fuzz::Scratch::Write("ads.json", text);

    if (auto c = engine::AdSimulatorConfig::LoadFile(file)) {
        TS_FUZZ_CHECK(std::isfinite(c->initLatencySeconds) && c->initLatencySeconds >= 0, "init latency");
        TS_FUZZ_CHECK(std::isfinite(c->closeEarlyAfterSeconds) && c->closeEarlyAfterSeconds >= 0, "close-early time");
        TS_FUZZ_CHECK(std::isfinite(c->viewRefreshSeconds) && c->viewRefreshSeconds >= 0, "refresh time");
        for (auto f : {engine::AdFormat::Banner, engine::AdFormat::MRec, engine::AdFormat::Interstitial,
                       engine::AdFormat::Rewarded})
            CheckFormat(c->format(f));
        // Applying the same settings over themselves changes nothing and is accepted again.
        std::string error;
        // The third argument turns exceptions off, so parse cannot throw out of the target. The
        // settings just accepted serve as the base the same text is applied to.
        auto again = engine::AdSimulatorConfig::FromJson(nlohmann::json::parse(text, nullptr, false), *c, &error);
        TS_FUZZ_CHECK(again.has_value(), "accepted settings are accepted over themselves");
    }

    MAXCustomSettings max;
    if (MAXCustomSettings::ReadFile(file, max)) {
        // An absent cooldown is allowed, so the value is read only once it is known to be set.
        TS_FUZZ_CHECK(!max.CooldownBetweenInterstitials || *max.CooldownBetweenInterstitials >= 0, "cooldown not negative");
        const auto& c = max.BannerBackground;
        TS_FUZZ_CHECK(c.r >= 0 && c.r <= 1 && c.g >= 0 && c.g <= 1 && c.b >= 0 && c.b <= 1 && c.a >= 0 && c.a <= 1,
                      "banner colour within 0..1");
    }
    return 0;
}

TS_FUZZ_REPLAY(AdSettingsFuzz, "adsettings")
