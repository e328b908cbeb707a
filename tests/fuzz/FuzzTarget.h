#pragma once
// Shared by the fuzz targets. Built with TS_LIBFUZZER (scripts/fuzz.sh) a target file is a libFuzzer
// program; in the ordinary build it is a GoogleTest case that replays every file of the target's
// corpus folder, so inputs found once stay checked by every test run.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>

#include "engine/core/Log.h"

#ifdef TS_LIBFUZZER
#define TS_FUZZ_LINKAGE extern "C"
#else
#include <gtest/gtest.h>
#define TS_FUZZ_LINKAGE static
#endif

namespace fuzz {

inline std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// A broken invariant: libFuzzer needs a crash to keep the input; the replay names the file.
#ifdef TS_LIBFUZZER
#define TS_FUZZ_CHECK(cond, what)                                                   \
    do {                                                                            \
        if (!(cond)) {                                                              \
            std::fprintf(stderr, "fuzz invariant broken: %s (%s)\n", what, #cond); \
            std::abort();                                                           \
        }                                                                           \
    } while (0)
#else
#define TS_FUZZ_CHECK(cond, what) \
    do {                          \
        EXPECT_TRUE(cond) << what; \
    } while (0)
#endif

// The readers log every refusal; the fuzzer would drown in it.
inline void QuietLog() {
    static const bool once = [] {
        engine::Log::SetStderr(false);
        return true;
    }();
    (void)once;
}

// A folder of this process for the files the readers are given; removed at exit.
class Scratch {
public:
    static const std::filesystem::path& Dir() {
        static Scratch s;
        return s._dir;
    }
    // Empties the folder (leftovers of the previous input, moved-aside copies) and writes `bytes`
    // as `name` in it.
    static std::filesystem::path Write(const std::string& name, std::string_view bytes) {
        std::error_code ec;
        for (auto& e : std::filesystem::directory_iterator(Dir(), ec)) std::filesystem::remove_all(e.path(), ec);
        auto file = Dir() / name;
        std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return file;
    }

private:
    Scratch() {
        _dir = std::filesystem::temp_directory_path() / ("ts-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(_dir);
    }
    ~Scratch() {
        std::error_code ec;
        std::filesystem::remove_all(_dir, ec);
    }
    std::filesystem::path _dir;
};

#ifndef TS_LIBFUZZER
// Runs the target over every file of tests/fuzz/corpus/<target>; an empty or missing corpus fails.
inline void Replay(const char* target, int (*one)(const uint8_t*, size_t)) {
    const auto dir = std::filesystem::path(TS_SOURCE_DIR) / "tests/fuzz/corpus" / target;
    size_t files = 0;
    std::error_code ec;
    for (auto& e : std::filesystem::directory_iterator(dir, ec)) {
        if (!e.is_regular_file()) continue;
        std::ifstream in(e.path(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        SCOPED_TRACE(e.path().filename().string());
        one(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        ++files;
    }
    EXPECT_GT(files, 0u) << "no corpus in " << dir;
}
#define TS_FUZZ_REPLAY(Suite, target) \
    TEST(Suite, ReplaysTheCorpus) { fuzz::Replay(target, &LLVMFuzzerTestOneInput); }
#else
#define TS_FUZZ_REPLAY(Suite, target)
#endif

}  // namespace fuzz
