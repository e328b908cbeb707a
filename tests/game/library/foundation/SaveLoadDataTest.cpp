/*
 * Exercises saving and loading through real files in a folder owned by the harness, and through
 * registered text resources. Objects travel as a CBOR envelope holding a type name and the data,
 * or as plain JSON text. Loaders answer with an optional, so the tests tell absent or unreadable
 * input apart from an empty value. Many cases write damaged or foreign bytes with SaveBytesToFile
 * and then expect the typed loader to give nothing.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/testing/Harness.h"
#include "game/library/foundation/SaveLoadData.h"

using ZelkoTools::SaveLoadData;
namespace fs = std::filesystem;

namespace {
// Its type name is part of the binary form, so renaming it would make the hand-built envelope in
// the malformed-file cases name a foreign type.
struct Save {
    std::string name;
    int level = 0;
    std::vector<float> marks;
    bool operator==(const Save&) const = default;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Save, name, level, marks)

struct Other {
    // Shares this field with Save on purpose: the data of a Save would satisfy Other's reader, so
    // only the stored type name can tell the two apart.
    int level = 0;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Other, level)

class SaveLoadDataTest : public ::testing::Test {
protected:
    engine::testing::Harness h;
    // The trailing slash matters because the tests build full paths by appending the file name
    // directly.
    std::string dir() const { return (h.dataDir() / "saves").string() + "/"; }
};
}  // namespace

TEST_F(SaveLoadDataTest, TheSaveFolderIsPerVersion) {
    EXPECT_EQ(SaveLoadData::SaveConfigPath(),
              engine::Application::persistentDataPath().string() + "/v" + engine::Application::version() + "/");
}

TEST_F(SaveLoadDataTest, BytesGoIntoAFolderThatIsCreatedFirst) {
    // Loading from a missing folder gives nothing and, as the next line checks, does not create
    // the folder; only saving does.
    EXPECT_FALSE(SaveLoadData::LoadBytesFromFile("a", dir(), ".bin"));
    EXPECT_FALSE(fs::exists(dir()));
    ASSERT_TRUE(SaveLoadData::SaveBytesToFile("a", dir(), {1, 2, 0, 255}, ".bin"));
    EXPECT_EQ(SaveLoadData::LoadBytesFromFile("a", dir(), ".bin"), (SaveLoadData::Bytes{1, 2, 0, 255}));
    // A shorter second save replaces the whole file, so no bytes of the first four may remain.
    ASSERT_TRUE(SaveLoadData::SaveBytesToFile("a", dir(), {7}, ".bin"));
    EXPECT_EQ(SaveLoadData::LoadBytesFromFile("a", dir(), ".bin"), (SaveLoadData::Bytes{7}));
}

TEST_F(SaveLoadDataTest, ObjectsRoundTripAndDamagedOrForeignFilesReadAsNone) {
    Save s{"slot", 4, {0.5f, 1.0f}};
    ASSERT_TRUE(SaveLoadData::SaveBytesToFile("s1", dir(), SaveLoadData::ToByteArray(s), ".bytes"));
    EXPECT_EQ(SaveLoadData::LoadObjectFromFile<Save>(dir() + "s1.bytes"), s);
    // Another type's file, a cut file and noise.
    EXPECT_FALSE(SaveLoadData::LoadObjectFromFile<Other>(dir() + "s1.bytes"));
    auto bytes = SaveLoadData::ToByteArray(s);
    // Half of a valid encoding begins correctly and then ends early, so the failure appears only
    // while decoding.
    bytes.resize(bytes.size() / 2);
    SaveLoadData::SaveBytesToFile("s2", dir(), bytes, ".bytes");
    // The foreign read above may have logged too, so the log is emptied to tie the error to the
    // cut file.
    h.ClearLogs();
    EXPECT_FALSE(SaveLoadData::LoadObjectFromFile<Save>(dir() + "s2.bytes"));
    EXPECT_TRUE(h.LogContains("[ERROR]"));
    SaveLoadData::SaveBytesToFile("s3", dir(), {0xff, 0x00, 0x13}, ".bytes");
    EXPECT_FALSE(SaveLoadData::LoadObjectFromFile<Save>(dir() + "s3.bytes"));
    // The parser accepts the optional a byte loader returns, so a failed load passes through as
    // none.
    EXPECT_FALSE(SaveLoadData::FromByteArray<Save>(std::nullopt));
    EXPECT_FALSE(SaveLoadData::LoadObjectFromFile<Save>(dir() + "missing.bytes"));

    // Only matching files that read as the type, in name order; none when nothing matches.
    SaveLoadData::SaveBytesToFile("s0", dir(), SaveLoadData::ToByteArray(Save{"first", 1, {}}), ".bytes");
    SaveLoadData::SaveBytesToFile("n", dir(), SaveLoadData::ToByteArray(s), ".other");
    // The pattern matches s0 to s3, but s2 and s3 are damaged and get dropped without failing the
    // call. "n.other" does not match. The result follows names, not writing order: s0 comes first
    // although it was written after s1.
    auto all = SaveLoadData::LoadObjects<Save>(dir(), "s*.bytes");
    ASSERT_TRUE(all);
    ASSERT_EQ(all->size(), 2u);
    EXPECT_EQ((*all)[0].name, "first");
    EXPECT_EQ((*all)[1].name, "slot");
    // No match gives no list at all rather than an empty one, and a missing folder is treated
    // alike.
    EXPECT_FALSE(SaveLoadData::LoadObjects<Save>(dir(), "*.none"));
    EXPECT_FALSE(SaveLoadData::LoadObjects<Save>(dir() + "nowhere/", "*"));
}

TEST_F(SaveLoadDataTest, EveryFileThatIsNotASavedTReadsAsNoneWithOneLine) {
    struct Case {
        const char* what;
        SaveLoadData::Bytes bytes;
    };
    const auto otherType = SaveLoadData::ToByteArray(Other{3});
    // Builds well-formed CBOR around arbitrary content, so these cases get past decoding and have
    // to be refused by the checks on the envelope.
    const auto valid = [](const nlohmann::json& j) {
        auto b = nlohmann::json::to_cbor(j);
        return SaveLoadData::Bytes(b.begin(), b.end());
    };
    const Case cases[] = {
        {"one byte", {0x01}},
        {"an empty file", {}},
        {"another type's object", otherType},
        {"valid encoding, a plain number", valid(42)},
        {"valid encoding, an array", valid(nlohmann::json::array({1, 2}))},
        {"valid encoding, no type", valid({{"data", 1}})},
        {"valid encoding, a type that is not text", valid({{"type", 5}, {"data", 1}})},
        {"valid encoding, no data", valid({{"type", "Save"}})},
        {"cut short", {0xa2, 0x64}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(SaveLoadData::SaveBytesToFile("bad", dir(), c.bytes, ".bytes"));
        h.ClearLogs();
        EXPECT_FALSE(SaveLoadData::LoadObjectFromFile<Save>(dir() + "bad.bytes")) << c.what;
        // Exactly one line: a failure must not be reported again as it passes from the byte reader
        // to the object loader.
        EXPECT_EQ(h.LogCount("Unable to read or write binary object"), 1u) << c.what;
    }
}

TEST_F(SaveLoadDataTest, JsonFilesAndResources) {
    Save s{"j", 2, {3.0f}};
    ASSERT_TRUE(SaveLoadData::SaveAsJSON(s, dir(), "slot"));
    auto text = SaveLoadData::LoadTextFile(dir() + "slot.json");
    ASSERT_TRUE(text);
    // The JSON is written compactly, on a single line.
    EXPECT_EQ(text->find('\n'), std::string::npos);
    EXPECT_EQ(nlohmann::json::parse(*text).get<Save>(), s);

    std::ofstream(dir() + "empty.txt").close();
    // An empty file is a successful read of empty text, unlike the missing one below.
    EXPECT_EQ(SaveLoadData::LoadTextFile(dir() + "empty.txt"), std::string());
    EXPECT_FALSE(SaveLoadData::LoadTextFile(dir() + "missing.txt"));

    engine::Resources::RegisterText("SaveRes", R"({"name":"r","level":9,"marks":[]})");
    engine::Resources::RegisterText("EmptyRes", "");
    engine::Resources::RegisterText("BadRes", "{");
    EXPECT_EQ(SaveLoadData::LoadObjectFromJSONRes<Save>("SaveRes")->level, 9);
    // The text is pure ASCII, so its 33 characters are also 33 bytes and both loaders agree.
    EXPECT_EQ(SaveLoadData::LoadTextFileFromRes("SaveRes")->size(), 33u);
    EXPECT_EQ(SaveLoadData::LoadBytesFromResourcesData("SaveRes")->size(), 33u);
    EXPECT_FALSE(SaveLoadData::LoadObjectFromJSONRes<Save>("NoSuchRes"));
    // Empty text is not valid JSON, so an empty resource yields no object.
    EXPECT_FALSE(SaveLoadData::LoadObjectFromJSONRes<Save>("EmptyRes"));
    EXPECT_FALSE(SaveLoadData::LoadObjectFromJSONRes<Save>("BadRes"));
    // Registered resources are static state and would otherwise be visible to later tests.
    engine::Resources::Clear();
}

TEST(SaveLoadDataWildcard, Patterns) {
    struct Case {
        const char* name;
        const char* pattern;
        bool match;
    };
    // The whole name has to match: '*' takes zero or more characters and '?' exactly one, so "ac"
    // fails "a?c". An empty pattern does not match "x".
    const Case cases[] = {{"a.bytes", "*.bytes", true}, {"a.bytes", "*", true}, {"a.byte", "*.bytes", false},
                          {"abc", "a?c", true},        {"ac", "a?c", false},   {"save_01.dat", "save_*.dat", true},
                          {"", "*", true},             {"x", "", false}};
    for (const auto& c : cases) EXPECT_EQ(SaveLoadData::WildcardMatch(c.name, c.pattern), c.match) << c.name << " " << c.pattern;
}
