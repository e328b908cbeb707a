// The language-file reader: what it reads writes back and reads again the same.
#include "tests/fuzz/FuzzTarget.h"

#include <exception>

#include "game/library/foundation/LocaleData.h"

namespace {
bool Same(const ZelkoTools::LocaleData& a, const ZelkoTools::LocaleData& b) {
    if (a.langCode != b.langCode || a.data.size() != b.data.size()) return false;
    for (size_t i = 0; i < a.data.size(); ++i)
        if (a.data[i].sid != b.data[i].sid || a.data[i].localeString != b.data[i].localeString) return false;
    return true;
}
}  // namespace

TS_FUZZ_LINKAGE int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    auto j = nlohmann::json::parse(fuzz::Text(data, size), nullptr, false);
    if (j.is_discarded()) return 0;
    ZelkoTools::LocaleData d;
    try {
        d = j.get<ZelkoTools::LocaleData>();
    } catch (const nlohmann::json::exception&) {
        return 0;  // refused as a whole, as a malformed file should be
    }
    const auto again = nlohmann::json(d).get<ZelkoTools::LocaleData>();
    TS_FUZZ_CHECK(Same(d, again), "a language file reads back as written");
    (void)d.GetFileName(true);
    return 0;
}

TS_FUZZ_REPLAY(LocaleFuzz, "locale")
