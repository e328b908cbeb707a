// The preference store's reader, and its writer: whatever it keeps from a file, it writes in a
// form that reads back equal, whole, with nothing moved aside.
#include "tests/fuzz/FuzzTarget.h"

#include "engine/core/Application.h"
#include "engine/prefs/PlayerPrefs.h"

namespace {
bool AnyCorpseAside() {
    std::error_code ec;
    for (auto& e : std::filesystem::directory_iterator(fuzz::Scratch::Dir(), ec))
        if (e.path().filename().string().find(".corrupt") != std::string::npos) return true;
    return false;
}
void RemoveAside() {
    std::error_code ec;
    for (auto& e : std::filesystem::directory_iterator(fuzz::Scratch::Dir(), ec))
        if (e.path().filename().string().find(".corrupt") != std::string::npos) std::filesystem::remove(e.path(), ec);
}
}  // namespace

TS_FUZZ_LINKAGE int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    engine::Application::SetIdentity("tattoo-salon", "Tattoo Salon");
    using engine::PlayerPrefs;
    const auto file = fuzz::Scratch::Write("prefs.json", fuzz::Text(data, size));
    PlayerPrefs::Open(file);
    const auto first = PlayerPrefs::All();
    TS_FUZZ_CHECK(PlayerPrefs::Save(), "the store could not write what it read");
    RemoveAside();
    PlayerPrefs::Open(file);
    TS_FUZZ_CHECK(PlayerPrefs::All() == first, "what was written does not read back equal");
    TS_FUZZ_CHECK(!AnyCorpseAside(), "the store's own file was taken as corrupt");
    TS_FUZZ_CHECK(!PlayerPrefs::dirty(), "a clean re-read left the store changed");
    // Every kept value reads back through its own getter.
    for (const auto& [key, value] : first) {
        if (auto* i = std::get_if<int>(&value)) TS_FUZZ_CHECK(PlayerPrefs::GetInt(key, *i ^ 1) == *i, "int getter");
        if (auto* s = std::get_if<std::string>(&value)) TS_FUZZ_CHECK(PlayerPrefs::GetString(key, "") == *s, "string getter");
    }
    PlayerPrefs::Close();
    return 0;
}

TS_FUZZ_REPLAY(PrefsFuzz, "prefs")
