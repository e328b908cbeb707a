#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Files.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/testing/Harness.h"

using namespace engine;
namespace fs = std::filesystem;

TEST(PlayerPrefs, ValuesKeepTheirTypeAcrossARestart) {
    engine::testing::Harness h;
    PlayerPrefs::SetInt("level_number", 2);
    PlayerPrefs::SetFloat("SOUND_VOLUME", 0.25f);
    PlayerPrefs::SetString("LANG", "RU");
    ASSERT_TRUE(PlayerPrefs::Save());
    h.Restart();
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
    PlayerPrefs::DeleteKey("never-there");
}

TEST(PlayerPrefs, AToolCanWriteTheFileBeforeARun) {
    engine::testing::Harness h;
    fs::path file = h.dataDir() / "prefs.json";
    ASSERT_TRUE(Files::WriteAtomic(file, R"({"format":"tattoo-salon-prefs","version":1,
        "values":{"level_number":{"int":7},"Music":{"int":1},"BG_MUSIC_VOLUME":{"float":0.5}}})"));
    h.Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("level_number", 1), 7);
    EXPECT_EQ(PlayerPrefs::GetInt("Music"), 1);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("BG_MUSIC_VOLUME", 1.0f), 0.5f);
}

TEST(PlayerPrefs, AnUnreadableFileIsMovedAsideAndTheGameStartsOnDefaults) {
    struct Case {
        const char* what;
        const char* content;
    };
    for (Case c : {Case{"truncated", R"({"format":"tattoo-salon-prefs","values":{"a":{"int":)"},
                   Case{"not ours", R"({"hello":"world"})"}, Case{"bad type", R"({"format":"tattoo-salon-prefs","values":{"a":{"int":"x"}}})"},
                   Case{"binary", "\x89PNG\r\n"}}) {
        engine::testing::Harness h;
        fs::path file = h.dataDir() / "prefs.json";
        {
            std::ofstream out(file, std::ios::binary);
            out << c.content;
        }
        h.Restart();
        EXPECT_FALSE(PlayerPrefs::HasKey("a")) << c.what;
        EXPECT_EQ(h.LogCount("moved it to prefs.json.corrupt"), 1u) << c.what;
        EXPECT_TRUE(fs::exists(h.dataDir() / "prefs.json.corrupt")) << c.what << ": the old content is kept";
        PlayerPrefs::SetInt("fresh", 1);
        ASSERT_TRUE(PlayerPrefs::Save());
        h.Restart();
        EXPECT_EQ(PlayerPrefs::GetInt("fresh"), 1) << c.what;
    }
}

TEST(PlayerPrefs, SaveLeavesNoTemporaryFileAndShutdownSaves) {
    engine::testing::Harness h;
    PlayerPrefs::SetInt("x", 3);
    h.Restart();  // shutdown saves what changed
    EXPECT_EQ(PlayerPrefs::GetInt("x"), 3);
    EXPECT_FALSE(fs::exists(h.dataDir() / "prefs.json.tmp"));
}
