/*
 * Exercises loading by key: files from a content folder, templates, objects in memory and built-in
 * texts, and also the PNG decoder's size limit. The fixture writes real files to a temporary
 * folder and only then builds the harness that reads from it. A load is a request whose handle
 * settles when the harness steps, so the tests ask first, step, and then look. Bad keys and broken
 * files are expected to fail their handle and leave a log line.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <zlib.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/Assets.h"
#include "engine/assets/Image.h"
#include "engine/assets/PngCodec.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/GameObject.h"
#include "engine/testing/Harness.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A content folder of its own for each test, with a few files in it.
struct AssetsFixture : ::testing::Test {
    // The test's name is part of the path, so two tests of this fixture do not share a folder.
    // gtest sets the current test before it constructs the fixture, so the name is available in
    // this initialiser.
    fs::path content = fs::temp_directory_path() / ("ts-content-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                                    "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::unique_ptr<engine::testing::Harness> h;
    void SetUp() override {
        fs::remove_all(content);
        fs::create_directories(content / "Textures");
        fs::create_directories(content / "Resources");
        Image img(4, 2);
        // One marked pixel, red 200 with alpha 255, gives the load test a value to recognise after
        // the trip through the file.
        img.at(1, 1)[0] = 200;
        img.at(1, 1)[3] = 255;
        ASSERT_TRUE(PngCodec::WriteFile(content / "Textures" / "Skin_1.png", img));
        std::ofstream(content / "config.json") << R"({"a": 1})";
        std::ofstream(content / "broken.json") << R"({"a": )";
        // The text starts with the real PNG signature, so a look at the first bytes would accept
        // it and the failure has to come from decoding the rest.
        std::ofstream(content / "broken.png") << "\x89PNG\r\n\x1a\n garbage";
        std::ofstream(content / "Resources" / "Locale_EN.txt") << "SID_HELLO=Hello";
        engine::testing::Harness::Options o;
        o.contentDir = content;
        h = std::make_unique<engine::testing::Harness>(o);
    }
    void TearDown() override {
        // The harness goes first, so the engine is gone before its content folder is deleted.
        h.reset();
        fs::remove_all(content);
    }
};

}  // namespace

TEST_F(AssetsFixture, FilesLoadByKeyNoEarlierThanTheNextFrame) {
    auto png = Assets::LoadAssetAsync<Image>("Textures/Skin_1.png");
    auto json = Assets::LoadAssetAsync<nlohmann::json>("config.json");
    // Even a file that is present is not done at once, which leaves the caller time to attach a
    // callback before the result arrives.
    EXPECT_FALSE(png.isDone());
    h->Step();
    ASSERT_TRUE(png.Succeeded());
    EXPECT_EQ(png.Result()->width, 4);
    EXPECT_EQ(png.Result()->at(1, 1)[0], 200);
    ASSERT_TRUE(json.Succeeded());
    EXPECT_EQ((*json.Result())["a"], 1);
}

TEST_F(AssetsFixture, BadKeysFailTheirHandleWithOneLogLine) {
    struct Case {
        const char* key;
        const char* log;
    };
    // The three path cases climb, start at the root, or climb only in sum: "Textures/../../x.png"
    // enters Textures, returns to the content folder and then leaves it.
    for (Case c : {Case{"Textures/Nope.png", "unknown"}, Case{"../outside.json", "outside the content folder"},
                   Case{"/etc/passwd", "outside the content folder"}, Case{"Textures/../../x.png", "outside the content folder"},
                   Case{"broken.json", "not valid JSON"}, Case{"broken.png", "broken PNG"}}) {
        h->ClearLogs();
        // The key's last letter picks the type: those ending in g (.png) load as images, the rest
        // as JSON, "/etc/passwd" included. Taking state() gives both branches one type, so a
        // single variable can hold either.
        auto handle = c.key[std::string(c.key).size() - 1] == 'g' ? Assets::LoadAssetAsync<Image>(c.key).state()
                                                                  : Assets::LoadAssetAsync<nlohmann::json>(c.key).state();
        h->Step();
        EXPECT_EQ(handle->status, AsyncOperationStatus::Failed) << c.key;
        EXPECT_TRUE(h->LogContains(c.log)) << c.key;
    }
}

TEST_F(AssetsFixture, TemplatesAreBuiltOnceAndInstantiatedAsCopies) {
    int builds = 0;
    Assets::RegisterTemplate("Prefabs/Visitor.prefab", [&](GameObject& root) {
        ++builds;
        GameObject::Create("Head", &root);
    });
    auto a = Assets::InstantiateAsync("Prefabs/Visitor.prefab");
    auto b = Assets::InstantiateAsync("Prefabs/Visitor.prefab");
    h->Step();
    ASSERT_TRUE(a.Succeeded());
    ASSERT_TRUE(b.Succeeded());
    // Both requests were made before the step, and they still share a single build of the
    // template.
    EXPECT_EQ(builds, 1);
    EXPECT_NE(a.Result(), b.Result());
    // The instance's name comes from the key without folder and extension, plus "(Clone)".
    EXPECT_EQ(a.Result()->name(), "Visitor(Clone)");
    EXPECT_NE(a.Result()->FindChild("Head"), nullptr);
    // The Ref turns false once its object is destroyed; a raw pointer kept past the release could
    // not be tested.
    Ref<GameObject> inst(a.Result());
    a.Release();
    h->Step();
    EXPECT_FALSE(inst) << "releasing an instance handle destroys the instance";
    auto unknown = Assets::InstantiateAsync("Prefabs/Nobody.prefab");
    h->Step();
    EXPECT_EQ(unknown.Status(), AsyncOperationStatus::Failed);
}

TEST_F(AssetsFixture, CompletionCallbacksAndInMemoryAssets) {
    Assets::RegisterAsset<std::string>("Texts/Motto", std::make_shared<std::string>("ink"));
    auto handle = Assets::LoadAssetAsync<std::string>("Texts/Motto");
    std::string seen;
    // The callback is attached before the step, since an asset already in memory also completes
    // later. It writes to a local, which must still exist when the step runs it.
    handle.OnCompleted([&](const AssetHandle<std::string>& done) { seen = *done.Result(); });
    h->Step();
    EXPECT_EQ(seen, "ink");
}

TEST_F(AssetsFixture, BuiltInTextResources) {
    // The key leaves out the folder and the extension: "Locale_EN" reads Resources/Locale_EN.txt.
    // A text that cannot be found gives an empty optional.
    EXPECT_EQ(Resources::LoadText("Locale_EN").value_or(""), "SID_HELLO=Hello");
    Resources::RegisterText("Inline", "abc");
    EXPECT_EQ(Resources::LoadText("Inline").value_or(""), "abc");
    EXPECT_FALSE(Resources::LoadText("Missing").has_value());
    EXPECT_FALSE(Resources::LoadText("../config").has_value());
}

// A small file that announces a huge picture is refused before any pixel is allocated.
TEST(PngCodec, APictureOverThePixelLimitIsRefusedWithOneLine) {
    engine::testing::Harness h;
    auto png = engine::PngCodec::Encode(engine::Image(1, 1));
    ASSERT_TRUE(png);
    // IHDR: length (4) + "IHDR" (4) from byte 8; width and height follow, then the CRC over type+data.
    auto announce = [&](uint32_t w, uint32_t hgt) {
        std::string bytes = *png;
        auto put = [&](size_t at, uint32_t v) {
            // PNG numbers are stored with the highest byte first: 5000 is 0x1388 and becomes 00 00
            // 13 88.
            for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((v >> (24 - 8 * i)) & 0xff);
        };
        put(16, w);
        put(20, hgt);
        // The checksum covers the 4 bytes of the type and 13 of data, 17 from byte 12, and so sits
        // at 12 + 17 = 29. Left stale, it would give the decoder another reason to refuse the
        // file, and the size would not be what is tested.
        put(29, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(bytes.data() + 12), 17)));
        return bytes;
    };
    struct Case {
        uint32_t w, h;
        bool refusedForSize;
    };
    // The products are 25,000,000, 18,022,400 and 16,777,216 pixels, so the limit lies between the
    // last two. The third passes the size check but still fails, because the file holds the data
    // of a single pixel.
    for (Case c : {Case{5000, 5000, true}, Case{16384, 1100, true}, Case{4096, 4096, false}}) {
        h.ClearLogs();
        EXPECT_FALSE(engine::PngCodec::Decode(announce(c.w, c.h), "big.png")) << c.w << "x" << c.h;
        EXPECT_EQ(h.LogCount("pixels"), c.refusedForSize ? 1u : 0u) << c.w << "x" << c.h;
        EXPECT_EQ(h.LogCount("big.png is a broken PNG"), 1u) << "one line either way";
    }
}
