/*
 * Checks what is kept in memory between uses: pictures, held by ImageCache under a byte budget,
 * and built templates, held by Assets up to a fixed number. Both let the least recently used go
 * first, and what a caller already holds or has instantiated survives that. The cache is static
 * state shared by the process, so the fixture empties it and restores the default budget around
 * its tests.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "engine/assets/Assets.h"
#include "engine/assets/ImageCache.h"
#include "engine/assets/PngCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/testing/Harness.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A folder of pictures of its own, and a cache emptied before and after each test.
struct ImageCacheFixture : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("ts-imagecache-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
        ImageCache::Clear();
        ImageCache::SetBudget(ImageCache::kDefaultBudget);
    }
    void TearDown() override {
        ImageCache::Clear();
        ImageCache::SetBudget(ImageCache::kDefaultBudget);
        fs::remove_all(dir);
    }
    // Marks pixel (0, 0) with the given red value, so a test can tell which picture it got back.
    // EXPECT is used because gtest's ASSERT macros do not compile in a function that returns a
    // value.
    fs::path Write(const std::string& name, int w, int h, uint8_t red) {
        Image img(w, h);
        img.at(0, 0)[0] = red;
        img.at(0, 0)[3] = 255;
        EXPECT_TRUE(PngCodec::WriteFile(dir / name, img));
        return dir / name;
    }
};

}  // namespace

TEST_F(ImageCacheFixture, APictureIsDecodedOnceAndSharedUntilItsFileChanges) {
    const fs::path file = Write("a.png", 4, 4, 10);
    // The counter is shared by the process and may not start at zero, so only the difference is
    // checked.
    const size_t before = ImageCache::decodes();
    auto first = ImageCache::Get(file);
    auto again = ImageCache::Get(dir / "." / "a.png");  // the same file by another spelling
    ASSERT_TRUE(first);
    // Comparing the pointers shows that both calls gave the same picture in memory, not two equal
    // ones.
    EXPECT_EQ(first, again);
    EXPECT_EQ(ImageCache::decodes() - before, 1u);
    EXPECT_EQ(ImageCache::bytes(), 4u * 4u * 4u);

    // Rewritten with other pixels (and another size on disk): read afresh, the old one still
    // good for whoever holds it.
    Write("a.png", 8, 8, 99);
    // Two writes in quick succession can carry the same timestamp on a coarse file system; five
    // seconds more makes the change of time certain.
    fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(5));
    auto changed = ImageCache::Get(file);
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->width, 8);
    EXPECT_EQ(changed->at(0, 0)[0], 99);
    EXPECT_EQ(first->width, 4);
    // The new picture took the old one's place under the same file instead of adding a second
    // entry.
    EXPECT_EQ(ImageCache::count(), 1u);
}

TEST_F(ImageCacheFixture, UnreadablePicturesAreNotKept) {
    std::ofstream(dir / "broken.png") << "\x89PNG\r\n\x1a\n garbage";
    struct Case {
        const char* what;
        fs::path file;
    } cases[] = {{"missing", dir / "none.png"}, {"broken", dir / "broken.png"}};
    for (const auto& c : cases) {
        // A failure gives null and leaves no entry, so nothing remembered can hide the file once
        // it is mended.
        EXPECT_EQ(ImageCache::Get(c.file), nullptr) << c.what;
        EXPECT_EQ(ImageCache::count(), 0u) << c.what;
    }
    // Mended later: read then.
    Write("broken.png", 2, 2, 7);
    auto mended = ImageCache::Get(dir / "broken.png");
    ASSERT_TRUE(mended);
    EXPECT_EQ(mended->at(0, 0)[0], 7);
}

TEST_F(ImageCacheFixture, TheLeastRecentlyUsedGoFirstOnceOverTheBudget) {
    const fs::path a = Write("a.png", 16, 16, 1), b = Write("b.png", 16, 16, 2), c = Write("c.png", 16, 16, 3);
    const size_t one = 16 * 16 * 4;
    // One picture takes 16 * 16 * 4 = 1024 bytes, so the budget of 2048 holds exactly two, and the
    // third makes 3072.
    ImageCache::SetBudget(2 * one);
    auto held = ImageCache::Get(a);
    ImageCache::Get(b);
    ImageCache::Get(a);  // a is now the most recent
    ImageCache::Get(c);  // over the budget: b goes
    EXPECT_EQ(ImageCache::count(), 2u);
    EXPECT_LE(ImageCache::bytes(), 2 * one);
    const size_t decodes = ImageCache::decodes();
    // The kept pictures are asked for first: asking for b would decode it and push another one
    // out, which would spoil this check.
    ImageCache::Get(a);
    ImageCache::Get(c);
    EXPECT_EQ(ImageCache::decodes(), decodes) << "a and c stayed";
    ImageCache::Get(b);
    EXPECT_EQ(ImageCache::decodes(), decodes + 1) << "b was let go";
    // Shrinking the budget lets go at once; a holder keeps its picture.
    ImageCache::SetBudget(0);
    EXPECT_EQ(ImageCache::count(), 0u);
    EXPECT_EQ(held->at(0, 0)[0], 1);
}

TEST_F(ImageCacheFixture, DrawnPicturesAreDrawnOncePerName) {
    int draws = 0;
    auto draw = [&] {
        ++draws;
        Image img(2, 2);
        img.at(1, 1)[1] = 42;
        return img;
    };
    auto a = ImageCache::Drawn("Icon/Gear", draw);
    auto b = ImageCache::Drawn("Icon/Gear", draw);
    ImageCache::Drawn("Icon/Star", draw);
    // Three calls with two names make two drawings; the second call for the gear returns the
    // stored picture.
    EXPECT_EQ(draws, 2);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->at(1, 1)[1], 42);
    // A drawing that makes nothing is handed back but drawn again next time.
    int empties = 0;
    auto nothing = [&] {
        ++empties;
        return Image();
    };
    // An empty drawing comes back as a valid pointer to an empty image, not as null, so it can be
    // dereferenced here.
    EXPECT_TRUE(ImageCache::Drawn("Icon/None", nothing)->empty());
    ImageCache::Drawn("Icon/None", nothing);
    EXPECT_EQ(empties, 2);
}

TEST(BuiltTemplates, PastTheBoundTheLeastRecentlyAskedForAreBuiltAgain) {
    engine::testing::Harness h;
    std::map<std::string, int> builds;
    // One more than the bound, so asking for every template once must push one out.
    const size_t n = Assets::kMaxBuiltTemplates + 1;
    for (size_t i = 0; i < n; ++i) {
        const std::string key = "Prefabs/T" + std::to_string(i) + ".prefab";
        // The key is copied into the builder because the loop's string is gone by the time the
        // builder runs; the counts are shared by reference.
        Assets::RegisterTemplate(key, [&builds, key](GameObject&) { ++builds[key]; });
    }
    Ref<GameObject> first(Assets::GetTemplate("Prefabs/T0.prefab"));
    for (size_t i = 1; i < n - 1; ++i) Assets::GetTemplate("Prefabs/T" + std::to_string(i) + ".prefab");
    Assets::GetTemplate("Prefabs/T0.prefab");  // T0 asked for again: T1 is now the oldest
    // T0 to T(n-2) fill the bound exactly, so this one more template pushes out T1, the oldest
    // since T0 was asked for again.
    GameObject* last = Assets::GetTemplate("Prefabs/T" + std::to_string(n - 1) + ".prefab");
    ASSERT_NE(last, nullptr);
    EXPECT_TRUE(first) << "the template asked for again stays";
    EXPECT_EQ(builds["Prefabs/T0.prefab"], 1);
    Assets::GetTemplate("Prefabs/T1.prefab");
    EXPECT_EQ(builds["Prefabs/T1.prefab"], 2) << "the oldest was let go and is built again";
    // An instance made from a template outlives the template's eviction.
    auto handle = Assets::InstantiateAsync("Prefabs/T2.prefab");
    h.Step();
    ASSERT_TRUE(handle.Succeeded());
    Ref<GameObject> instance(handle.Result());
    // T3 to T(n-1) are n - 3 templates, and T0 and T1 bring them to n - 1, which is the bound.
    // They fill it without T2, so T2's template must have gone while its instance lives.
    for (size_t i = 3; i < n; ++i) Assets::GetTemplate("Prefabs/T" + std::to_string(i) + ".prefab");
    Assets::GetTemplate("Prefabs/T0.prefab");
    Assets::GetTemplate("Prefabs/T1.prefab");
    h.Step();
    EXPECT_TRUE(instance);
}
