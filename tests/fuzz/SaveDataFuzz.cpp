// The in-house library's save files (CBOR of {"type", "data"}): a damaged file or one of another
// type reads as none, never as a wrong value, and what reads writes back to the same bytes' meaning.
#include "tests/fuzz/FuzzTarget.h"

#include <map>
#include <vector>

#include "game/library/foundation/LocaleData.h"
#include "game/library/foundation/SaveLoadData.h"

namespace {
using ZelkoTools::SaveLoadData;

template <class T>
void RoundTrip(const SaveLoadData::Bytes& bytes) {
    auto v = SaveLoadData::FromByteArray<T>(bytes);
    if (!v) return;
    auto again = SaveLoadData::FromByteArray<T>(SaveLoadData::ToByteArray(*v));
    TS_FUZZ_CHECK(again.has_value(), "a saved object reads back");
    if (again) TS_FUZZ_CHECK(SaveLoadData::ToByteArray(*again) == SaveLoadData::ToByteArray(*v), "a saved object reads back equal");
}
}  // namespace

TS_FUZZ_LINKAGE int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    const SaveLoadData::Bytes bytes(data, data + size);
    RoundTrip<ZelkoTools::LocaleData>(bytes);
    RoundTrip<std::map<std::string, int>>(bytes);
    RoundTrip<std::vector<float>>(bytes);
    RoundTrip<std::string>(bytes);
    // Through the file path: one file and a folder scan.
    fuzz::Scratch::Write("slot.bytes", fuzz::Text(data, size));
    (void)SaveLoadData::LoadObjectFromFile<ZelkoTools::LocaleData>((fuzz::Scratch::Dir() / "slot.bytes").string());
    (void)SaveLoadData::LoadObjects<std::map<std::string, int>>(fuzz::Scratch::Dir().string() + "/", "*.bytes");
    return 0;
}

TS_FUZZ_REPLAY(SaveDataFuzz, "savedata")
