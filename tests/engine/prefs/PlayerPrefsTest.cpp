/*
 * Checks how PlayerPrefs stores typed values in prefs.json and what it does with a file it cannot
 * fully use. A test sets values or plants a file in the harness's data folder, then calls Restart
 * so that the store is read from disk again, and judges the result by the getters, the log and the
 * files left behind. A file that is bad as a whole is set aside and the run starts on defaults,
 * while one bad entry costs only itself. A planted file must be in place before Restart, with no
 * preference set in between, because shutdown saves changes.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Files.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/testing/Harness.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// The header a preference file of this application carries.
std::string Header() { return R"({"format":")" + Application::name() + R"(-prefs","version":1,)"; }

// Binary mode keeps the bytes exactly as given, which the later comparisons with the .corrupt copy
// rely on. The stream closes on return, so the content is on disk before the caller restarts.
void WriteRaw(const fs::path& file, const std::string& content) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << content;
}

}  // namespace

TEST(PlayerPrefs, ValuesKeepTheirTypeAcrossARestart) {
    engine::testing::Harness h;
    PlayerPrefs::SetInt("level_number", 2);
    PlayerPrefs::SetFloat("SOUND_VOLUME", 0.25f);
    PlayerPrefs::SetString("LANG", "RU");
    ASSERT_TRUE(PlayerPrefs::Save());
    h.Restart();
    // The defaults passed here differ from the stored values, so a lost entry fails the check
    // instead of passing as its default.
    EXPECT_EQ(PlayerPrefs::GetInt("level_number", 1), 2);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("SOUND_VOLUME", 1.0f), 0.25f);
    EXPECT_EQ(PlayerPrefs::GetString("LANG"), "RU");
    // Reading with another type gives the default, as callers expect.
    EXPECT_EQ(PlayerPrefs::GetInt("LANG", 5), 5);
    EXPECT_EQ(PlayerPrefs::GetString("level_number", "x"), "x");
}

TEST(PlayerPrefs, DeleteAndDeleteAll) {
    engine::testing::Harness h;
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetInt("b", 2);
    PlayerPrefs::DeleteKey("a");
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_TRUE(PlayerPrefs::HasKey("b"));
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
    // Deleting a key that does not exist must simply return; there is nothing to check afterwards.
    PlayerPrefs::DeleteKey("never-there");
}

TEST(PlayerPrefs, AToolCanWriteTheFileBeforeARun) {
    engine::testing::Harness h;
    fs::path file = h.dataDir() / "prefs.json";
    // Header() opens the top-level object and ends in a comma, so this text carries on with
    // "values" and its last brace closes the object. The line break between them is plain JSON
    // whitespace.
    ASSERT_TRUE(Files::WriteAtomic(file, Header() + R"(
        "values":{"level_number":{"int":7},"Music":{"int":1},"BG_MUSIC_VOLUME":{"float":0.5}}})"));
    h.Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("level_number", 1), 7);
    EXPECT_EQ(PlayerPrefs::GetInt("Music"), 1);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("BG_MUSIC_VOLUME", 1.0f), 0.5f);
}

TEST(PlayerPrefs, AnUnreadableFileIsMovedAsideAndTheGameStartsOnDefaults) {
    struct Case {
        const char* what;
        std::string content;
    };
    // The three braces close the entry, "values" and the object each case opens. The entry itself
    // is valid, so when "a" is missing after the restart, it is the header that got the file
    // refused.
    const std::string values = R"("values":{"a":{"int":1}}})";
    const Case cases[] = {
        {"truncated", Header() + R"("values":{"a":{"int":)"},
        {"not ours", R"({"hello":"world"})"},
        {"binary", "\x89PNG\r\n"},
        {"empty", ""},
        {"one byte", "{"},
        {"a top-level array", "[1,2]"},
        // Any malformed header is a corrupt file, never an exception out of the reader.
        {"format a number", R"({"format":1,"version":1,)" + values},
        {"format null", R"({"format":null,"version":1,)" + values},
        {"format an array", R"({"format":["x"],"version":1,)" + values},
        {"format an object", R"({"format":{},"version":1,)" + values},
        {"format true", R"({"format":true,"version":1,)" + values},
        {"another application's format", R"({"format":"other-prefs","version":1,)" + values},
        {"values not an object", Header() + R"("values":[1]})"},
        {"no values", Header() + R"("x":1})"},
        // Not JSON that can be read at all, so not one entry to drop.
        {"a number beyond the double range", Header() + R"("values":{"a":{"int":1},"b":{"float":1e400}}})"},
    };
    for (const Case& c : cases) {
        engine::testing::Harness h;
        fs::path file = h.dataDir() / "prefs.json";
        WriteRaw(file, c.content);
        h.Restart();
        EXPECT_FALSE(PlayerPrefs::HasKey("a")) << c.what;
        EXPECT_EQ(h.LogCount("moved it to prefs.json.corrupt"), 1u) << c.what;
        // The "?" stands for a missing file. It differs from every content above, including the
        // empty one, so a copy that was never made cannot pass for an empty copy.
        EXPECT_EQ(Files::Read(h.dataDir() / "prefs.json.corrupt").value_or("?"), c.content)
            << c.what << ": the old content is kept";
        // Setting the old file aside must leave the store usable: a new value is saved to
        // prefs.json and survives another restart.
        PlayerPrefs::SetInt("fresh", 1);
        ASSERT_TRUE(PlayerPrefs::Save());
        h.Restart();
        EXPECT_EQ(PlayerPrefs::GetInt("fresh"), 1) << c.what;
    }
}

TEST(PlayerPrefs, ABadEntryIsDroppedByNameAndEveryGoodOneKept) {
    struct Case {
        const char* what;
        const char* entry;  // the value of key "bad"
    };
    // These entries are all valid JSON, so only the entry is at fault. 2147483648 is one above
    // INT32_MAX, and 18446744073709551615 is 2^64-1, which would turn into -1 if merely cut to 32
    // bits. 1e39 fits a double but not a float, whose largest value is about 3.4e38; 1e400 in the
    // test above does not even fit a double.
    const Case cases[] = {
        {"an int that is text", R"({"int":"x"})"},
        {"an int above 32 bits", R"({"int":2147483648})"},
        {"an int below 32 bits", R"({"int":-2147483649})"},
        {"an int at the top of 64 bits", R"({"int":18446744073709551615})"},
        {"an int beyond 64 bits", R"({"int":1e30})"},
        {"an int with a fraction", R"({"int":1.5})"},
        {"a float above the float range", R"({"float":1e39})"},
        {"a float below the float range", R"({"float":-1e39})"},
        {"a float that is text", R"({"float":"0.5"})"},
        {"a string that is a number", R"({"string":5})"},
        {"an unknown type", R"({"bool":true})"},
        {"two values", R"({"int":1,"float":2})"},
        {"no value", R"({})"},
        {"not an object", R"(7)"},
        {"null", R"(null)"},
    };
    for (const Case& c : cases) {
        engine::testing::Harness h;
        fs::path file = h.dataDir() / "prefs.json";
        const std::string content = Header() + R"("values":{"level_number":{"int":12},"bad":)" + c.entry +
                                    R"(,"SOUND_VOLUME":{"float":0.5},"LANG":{"string":"DE"}}})";
        WriteRaw(file, content);
        h.Restart();
        EXPECT_EQ(PlayerPrefs::GetInt("level_number"), 12) << c.what;
        EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("SOUND_VOLUME"), 0.5f) << c.what;
        EXPECT_EQ(PlayerPrefs::GetString("LANG"), "DE") << c.what;
        EXPECT_FALSE(PlayerPrefs::HasKey("bad")) << c.what;
        EXPECT_EQ(h.LogCount("Preference 'bad' holds"), 1u) << c.what;
        // The whole original file is kept, not just the bad entry, although the good entries stay
        // in use.
        EXPECT_EQ(Files::Read(h.dataDir() / "prefs.json.corrupt").value_or("?"), content) << c.what;
        // The store on disk is clean again: the next start reads it whole and silently.
        h.Restart();
        EXPECT_EQ(PlayerPrefs::GetInt("level_number"), 12) << c.what;
        // LogCount covers only the time since the last restart: the warning counted above no
        // longer shows up here.
        EXPECT_EQ(h.LogCount("Preference"), 0u) << c.what;
    }
}

TEST(PlayerPrefs, WhatIsSavedReadsBackEqual) {
    engine::testing::Harness h;
    // These are compared exactly, not nearly: the extremes and 0.1f need enough digits written to
    // read back as the same float. -0.0f equals 0.0f under ==, so its sign is not checked.
    const float floats[] = {std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::denorm_min(), 0.1f, -0.0f};
    for (size_t i = 0; i < std::size(floats); ++i) PlayerPrefs::SetFloat("f" + std::to_string(i), floats[i]);
    PlayerPrefs::SetFloat("inf", std::numeric_limits<float>::infinity());  // stored as 0, never as null
    PlayerPrefs::SetInt("min", INT32_MIN);
    PlayerPrefs::SetInt("max", INT32_MAX);
    // The explicit length keeps the zero byte inside the string, and 0xff is never valid in UTF-8.
    // Such a value must not spoil the file for the other keys.
    PlayerPrefs::SetString("bytes", std::string("a\0b\xff", 4));
    ASSERT_TRUE(PlayerPrefs::Save());
    h.Restart();
    EXPECT_EQ(h.LogCount("Preference"), 0u);
    for (size_t i = 0; i < std::size(floats); ++i) EXPECT_EQ(PlayerPrefs::GetFloat("f" + std::to_string(i), 9), floats[i]);
    EXPECT_EQ(PlayerPrefs::GetFloat("inf", 9), 0.0f);
    EXPECT_EQ(PlayerPrefs::GetInt("min"), INT32_MIN);
    EXPECT_EQ(PlayerPrefs::GetInt("max"), INT32_MAX);
    EXPECT_TRUE(PlayerPrefs::HasKey("bytes"));
}

TEST(PlayerPrefs, ASpecialOrEndlessFileInPlaceOfTheStoreIsRefusedWithoutBlocking) {
    struct Case {
        const char* what;
        void (*make)(const fs::path&);
        const char* line;
    };
    // Opening a FIFO for reading normally waits for a writer, and /dev/zero never ends, so a plain
    // read of either would hang the start. An ASSERT inside one of these functions leaves only
    // that function, not the test.
    const Case cases[] = {
        {"a FIFO", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); }, "is not a regular file"},
        {"an endless device", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); }, "is not a regular file"},
        {"a folder", [](const fs::path& f) { fs::create_directory(f); }, "is not a regular file"},
        {"a file over the limit",
         [](const fs::path& f) {
             // resize_file needs an existing file. It then grows it to one byte over the limit,
             // the smallest size that must be refused.
             WriteRaw(f, "");
             fs::resize_file(f, Files::Limit(FileKind::Prefs) + 1);
         },
         "over the limit"},
    };
    for (const Case& c : cases) {
        engine::testing::Harness h;
        c.make(h.dataDir() / "prefs.json");
        h.Restart();  // returns: nothing waits on the file
        EXPECT_EQ(h.LogCount(c.line), 1u) << c.what;
        EXPECT_EQ(h.LogCount("started with defaults"), 1u) << c.what;
        PlayerPrefs::SetInt("fresh", 2);
        ASSERT_TRUE(PlayerPrefs::Save()) << c.what;
        h.Restart();
        EXPECT_EQ(PlayerPrefs::GetInt("fresh"), 2) << c.what;
    }
}

TEST(PlayerPrefs, AStoreThatCannotBeMovedAsideSaysItStayed) {
    if (::geteuid() == 0) GTEST_SKIP() << "a read-only folder does not stop root";
    engine::testing::Harness h;
    WriteRaw(h.dataDir() / "prefs.json", "{");
    // Renaming a file needs write permission on its folder, not on the file. Read and execute
    // stay, so the store can still be opened and found corrupt.
    fs::permissions(h.dataDir(), fs::perms::owner_read | fs::perms::owner_exec);
    h.Restart();
    // Write access returns before the checks, so whatever follows works in a normal folder again.
    fs::permissions(h.dataDir(), fs::perms::owner_all);
    EXPECT_EQ(h.LogCount("could not move it aside"), 1u);
    EXPECT_EQ(h.LogCount("moved it to"), 0u);
    EXPECT_TRUE(fs::exists(h.dataDir() / "prefs.json"));
}

TEST(PlayerPrefs, SaveLeavesNoTemporaryFileAndShutdownSaves) {
    engine::testing::Harness h;
    PlayerPrefs::SetInt("x", 3);
    h.Restart();  // shutdown saves what changed
    EXPECT_EQ(PlayerPrefs::GetInt("x"), 3);
    for (const auto& entry : fs::directory_iterator(h.dataDir()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}
