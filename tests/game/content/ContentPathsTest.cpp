/*
 * Checks that a content key can only name a file inside the content folder. The fixture tests hand
 * plain, climbing, absolute, linked and NUL-holding keys to the resolver and read its log for the
 * single refusal line. The second suite damages a copy of the generated content, then sends it
 * through two consumers in turn: template registration, watched through the harness log, and the
 * validator, watched through the violations it returns. Both suites build their folders under the
 * system's temp folder and delete them afterwards.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "engine/assets/Assets.h"
#include "engine/testing/Harness.h"
#include "game/content/ContentKeys.h"
#include "game/content/ContentLoaders.h"
#include "game/content/ContentPaths.h"
#include "game/content/ContentTemplates.h"
#include "game/content/ContentValidator.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// A scratch folder with a content folder inside it and a secret file beside it, outside.
class ContentPathsTest : public ::testing::Test {
protected:
    fs::path top, content, secret;
    void SetUp() override {
        std::random_device rd;
        // The random number keeps test runs that overlap from sharing, and deleting, one folder.
        top = fs::temp_directory_path() / ("ts-content-paths-" + std::to_string(rd()));
        content = top / "content";
        secret = top / "secret.json";
        fs::create_directories(content / "Assets");
        std::ofstream(content / "Assets/ok.json") << "{}";
        std::ofstream(secret) << "{\"password\": \"hunter2\"}";
        // By its text this key lies inside the folder, and only following the link shows that it
        // ends at the secret file.
        fs::create_symlink(secret, content / "Assets/link.json");
        // The link points back at top, so Assets/up/secret.json reaches the secret without any
        // ".." in the key. remove_all deletes links without following them, so this loop does not
        // trouble TearDown.
        fs::create_directory_symlink(top, content / "Assets/up");
    }
    void TearDown() override { fs::remove_all(top); }
};

TEST_F(ContentPathsTest, AKeyResolvesInsideTheContentFolderOrIsRefusedWithOneLine) {
    engine::testing::Harness h;
    struct Case {
        const char* name;
        std::string key;
        bool resolves;
        const char* why;
    };
    // The NUL cases pass an explicit length because a string built from a bare literal stops at
    // the first NUL. 19 is 14 characters of Assets/ok.json, the NUL and 4 of .png; a changed
    // literal needs its length counted again.
    const std::vector<Case> cases{
        {"a plain key", "Assets/ok.json", true, ""},
        {"a key that climbs back in", "Assets/../Assets/ok.json", true, ""},
        {"a parent folder", "../secret.json", false, "leads outside"},
        {"a parent deeper in", "Assets/../../secret.json", false, "leads outside"},
        {"the system password file", "/etc/passwd", false, "leads outside"},
        {"an absolute path into the folder", (fs::absolute(content) / "Assets/ok.json").string(), false, "leads outside"},
        {"a symbolic link to a file outside", "Assets/link.json", false, "leads outside"},
        {"a symbolic link to a folder outside", "Assets/up/secret.json", false, "leads outside"},
        {"an empty key", "", false, "is empty"},
        // The system would open the name up to the NUL, not the name checked.
        {"a NUL byte", std::string("Assets/ok.json\0.png", 19), false, "holds a NUL byte"},
        {"a NUL byte and a climb", std::string("Assets/ok.json\0/../../../secret.json", 36), false, "holds a NUL byte"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The counts below are for one key, so the lines of the case before must go first.
        h.ClearLogs();
        auto file = ContentPaths::Resolve(content, c.key, "a test");
        EXPECT_EQ(file.has_value(), c.resolves);
        if (c.resolves) {
            ASSERT_TRUE(file);
            // Compares the files themselves rather than their spelling, so a resolved path may be
            // written differently from the expected one.
            EXPECT_TRUE(fs::equivalent(*file, content / "Assets/ok.json"));
            EXPECT_EQ(h.LogCount("refused"), 0u);
        } else {
            EXPECT_EQ(h.LogCount("refused"), 1u);
            // The third argument of Resolve comes back in the message, which is how a refusal says
            // who named the key.
            EXPECT_TRUE(h.LogContains(std::string("named by a test ") + c.why));
        }
    }
    // The NUL byte shows escaped, so the line says what the key really held.
    h.ClearLogs();
    ContentPaths::Resolve(content, std::string("a\0b", 3), "a test");
    EXPECT_TRUE(h.LogContains("'a\\x00b'"));
}

json ReadJson(const fs::path& f) {
    std::ifstream in(f);
    std::stringstream ss;
    ss << in.rdbuf();
    return json::parse(ss.str());
}
void WriteJson(const fs::path& f, const json& j) {
    fs::remove(f);  // a hard link to the generated file: replace it, never write through
    std::ofstream(f) << j.dump(1);
}

// A copy of the generated content whose catalogue and designs name files outside the folder:
// the game's template registration and the validator both refuse those keys and never open them.
TEST(ContentKeysOutside, TheCatalogueAndDesignsCannotReachOutsideTheContentFolder) {
    std::random_device rd;
    const fs::path dir = fs::temp_directory_path() / ("ts-content-outside-" + std::to_string(rd()));
    // Hard links spare copying the bytes, but they need the temp folder and the generated content
    // to be on one file system.
    fs::copy(TS_CONTENT_DIR, dir, fs::copy_options::recursive | fs::copy_options::create_hard_links);
    const fs::path catalogFile = dir / ContentKeys::PackCatalog();
    json catalog = ReadJson(catalogFile);
    // A reference into catalog, still used after the file is written to look up the template name,
    // so catalog must stay alive and unchanged in shape.
    auto& tattoos = catalog["packs"][0]["tattoos"];
    tattoos[0]["designData"] = "/etc/passwd";
    tattoos[1]["designData"] = "../../../../../../../../etc/passwd";
    WriteJson(catalogFile, catalog);
    // This tattoo's design key stays valid. The bad key goes one level deeper, into the design
    // file it names.
    const std::string designKey = catalog["packs"][1]["tattoos"][0]["designData"].get<std::string>();
    json design = ReadJson(dir / designKey);
    design["layers"][0]["mask"] = "/etc/passwd";
    WriteJson(dir / designKey, design);

    {
        engine::testing::Harness h;
        ContentLoaders::Register();
        ContentTemplates::Register(dir);
        // The same path is refused once for the catalogue and once for the design, so the "named
        // by" part is what keeps the two counts apart.
        EXPECT_EQ(h.LogCount("Content key '/etc/passwd' named by the tattoo catalogue leads outside the content folder; refused"), 1u);
        EXPECT_EQ(h.LogCount("Content key '../../../../../../../../etc/passwd' named by the tattoo catalogue"), 1u);
        EXPECT_FALSE(engine::Assets::HasTemplate(tattoos[0]["template"].get<std::string>()));
        EXPECT_FALSE(h.LogContains("Tattoo design /etc/passwd"));  // never opened
        // The design whose mask leads out still builds, without that mask, saying why.
        auto handle = engine::Assets::InstantiateAsync(catalog["packs"][1]["tattoos"][0]["template"].get<std::string>());
        h.Step(2);
        EXPECT_TRUE(handle.Succeeded());
        EXPECT_EQ(h.LogCount("Content key '/etc/passwd' named by a tattoo design leads outside the content folder; refused"), 1u);
    }
    const auto v = ContentValidator::Run(dir);
    // Two catalogue keys and one mask lead outside, which makes the 3 expected below.
    size_t outside = 0;
    std::string all;
    for (const auto& x : v) {
        outside += x.what.find("leads outside the content folder") != std::string::npos;
        all += x.key + ": " + x.what + "\n";
    }
    EXPECT_EQ(outside, 3u) << all;
    fs::remove_all(dir);
}

}  // namespace
