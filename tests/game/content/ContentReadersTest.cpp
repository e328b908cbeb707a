/*
 * Checks that the content readers accept the generated JSON files and refuse damaged ones with a
 * message that locates the damage. Most tests read a good file, change one thing in memory and
 * pass the value to FromJson, which gives an empty result and fills an error string on refusal.
 * Others go through LoadFile, where the refusal is seen in the harness log instead. The good files
 * come from the generated content folder, so their details, such as which design is double, are
 * part of what the tests rely on.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <sstream>

#include "engine/testing/Harness.h"
#include "game/content/AreaCatalogData.h"
#include "game/content/CameraAreaData.h"
#include "game/content/ContentKeys.h"
#include "game/content/ContentNumbers.h"
#include "game/content/DesignData.h"
#include "game/content/PackCatalogData.h"
#include "game/content/PaletteData.h"

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

json ReadJson(const fs::path& f) {
    std::ifstream in(f, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return json::parse(ss.str());
}

// Runs a reader on a JSON value and gives its refusal, or "" when it accepted the value.
using Reader = std::function<std::string(const json&)>;
// Hides the data type behind one signature, so a single table can mix designs, catalogues,
// palettes and cameras. A refusal that leaves the error empty gets a text of its own, as "" would
// read as acceptance.
template <class T>
Reader ReaderOf() {
    return [](const json& j) {
        std::string error;
        return T::FromJson(j, error) ? std::string() : error.empty() ? std::string("(refused without a reason)") : error;
    };
}

TEST(ContentReaders, ReadTheGeneratedCatalogueDesignsAndCameras) {
    const std::filesystem::path root = TS_CONTENT_DIR;
    auto cat = PackCatalogData::LoadFile(root / ContentKeys::PackCatalog());
    ASSERT_TRUE(cat);
    const auto* pack3 = cat->FindPack(3);
    ASSERT_TRUE(pack3);
    // Without this flag the loop would pass silently if pack 3 had no tattoo numbered 10.
    bool sawRenumbered = false;
    for (const auto& t : pack3->tattoos)
        if (t.number == 10) {
            sawRenumbered = true;
            EXPECT_EQ(t.itemNumber, 310);
        }
    EXPECT_TRUE(sawRenumbered);

    auto design = DesignData::LoadFile(root / ContentKeys::DesignData("butterfly"));
    ASSERT_TRUE(design);
    EXPECT_TRUE(design->isDouble);
    EXPECT_EQ(design->outline.size(), 2u);
    // A transition leads from one path to the next, so there is one fewer than there are paths.
    EXPECT_EQ(design->TransitionCount(), int(design->paths.size()) - 1);
    // The design plane is centred: the design's middle maps to the local origin, up is +y.
    auto mid = design->ToLocal({design->width / 2.0f, design->height / 2.0f});
    EXPECT_FLOAT_EQ(mid.x, 0);
    EXPECT_FLOAT_EQ(mid.y, 0);
    // The corner (0, 0) of the design lands above the origin, which shows that y is flipped: it
    // grows downwards in the design and upwards in local space.
    EXPECT_GT(design->ToLocal({0, 0}).y, 0);

    auto cams = CameraAreaData::LoadFile(root / ContentKeys::CameraAsset(true, 2, false));
    ASSERT_TRUE(cams);
    EXPECT_EQ(cams->CameraPositions().size(), 13u);
    EXPECT_EQ(cams->areas.front(), 15);
}

// Each value is broken in its structure rather than its range: a size with one number, a camera
// position with two. For the palette and the file that does not exist only the refusal is checked,
// not its wording.
TEST(ContentReaders, MalformedDataIsRefusedWithAReason) {
    std::string error;
    EXPECT_FALSE(DesignData::FromJson(json::parse(R"({"id":"x","title":"X","size":[512]})"), error));
    EXPECT_NE(error.find("size"), std::string::npos);
    EXPECT_FALSE(CameraAreaData::FromJson(json::parse(R"({"_cameraPositions":[[1,2]],"_tiltValues":[],"_panValues":[]})"), error));
    EXPECT_NE(error.find("[x, y, z]"), std::string::npos);
    EXPECT_FALSE(PaletteData::FromJson(json::parse(R"({"colorItems":[{"name":"a","colorName":"Red","paintingItem":"red",
        "gradientColor1":"#000000","gradientColor2":"#000000"}],"packStartColors":[]})"), error));
    EXPECT_FALSE(DesignData::LoadFile(std::filesystem::path(TS_BINARY_DIR) / "no-such-design.json"));
}

// Two packs are both named "third". Index 1 is in the first of them and is found; index 2 is only
// in the second, so the lookup gives null instead of going on to it.
TEST(ContentReaders, PaletteLookupSearchesOnlyTheFirstPackOfAName) {
    std::string error;
    auto p = PaletteData::FromJson(json::parse(R"({"colorItems":[],"packStartColors":[
        {"name":"a","packNames":"third","itemStartColors":[{"name":"x","m_colorIndex":1,"startCounterColors":["Black"],"startPaitingColors":["Red"]}]},
        {"name":"b","packNames":"third","itemStartColors":[{"name":"y","m_colorIndex":2,"startCounterColors":["Blue"],"startPaitingColors":["Red"]}]}]})"),
                                   error);
    ASSERT_TRUE(p) << error;
    ASSERT_TRUE(p->Find("third", 1));
    EXPECT_EQ(p->Find("third", 1)->startCounterColors.front(), "Black");
    EXPECT_EQ(p->Find("third", 2), nullptr);
    EXPECT_EQ(p->Find("first", 1), nullptr);
    auto c = PaletteData::ParseColor("#ff000080");
    ASSERT_TRUE(c);
    // The last two digits are the alpha: 0x80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(c->a, 0.5f, 0.01f);
    // Four digits are neither a full colour nor one with alpha, so the text is refused.
    EXPECT_FALSE(PaletteData::ParseColor("#ff00"));
}

// Each case puts one number the game cannot use into a generated file and expects the reader to
// refuse it naming the key and the value. The values are of the kinds that used to slip through:
// floats past the float range, integers past an int (which wrapped), negative counts, zero sizes.
TEST(ContentReaders, NumbersOutOfRangeAreRefusedNamingTheKeyAndTheValue) {
    const fs::path root = TS_CONTENT_DIR;
    const fs::path design = root / ContentKeys::DesignData("butterfly");
    const fs::path catalog = root / ContentKeys::PackCatalog();
    const fs::path palette = root / ContentKeys::Palette();
    const fs::path cameras = root / ContentKeys::CameraAsset(true, 1, false);
    const fs::path areas = root / ContentKeys::AreaCatalog();
    struct Case {
        fs::path file;
        Reader read;
        // A JSON Pointer to the number to replace. It spells the same place as name does, but with
        // slashes: /paths/0/points/3/1 is paths[0].points[3][1].
        const char* pointer;
        json value;
        const char* name;   // how the refusal names the number
        const char* shown;  // how it shows the value
    };
    // The large integers are picked for what a cast to a 32-bit int would make of them: 4294967297
    // is 2^32 + 1 and would become 1, a believable size, and 4294967296 would become 0. 2147483648
    // is just one past the largest int. 1e39 fits a double but not a float, whose largest value is
    // about 3.4e38.
    const std::vector<Case> cases{
        {design, ReaderOf<DesignData>(), "/layers/0/area", 1e300, "layers[0].area", "1e+300"},
        {design, ReaderOf<DesignData>(), "/layers/1/parts/1/area", -1, "layers[1].parts[1].area", "-1"},
        {design, ReaderOf<DesignData>(), "/worldSize", 1e308, "worldSize", "1e+308"},
        {design, ReaderOf<DesignData>(), "/worldSize", 0, "worldSize", "0"},
        {design, ReaderOf<DesignData>(), "/lineWidth", -1e308, "lineWidth", "-1e+308"},
        {design, ReaderOf<DesignData>(), "/size/0", 4294967297LL, "size[0]", "4294967297"},
        {design, ReaderOf<DesignData>(), "/size/1", 0, "size[1]", "0"},
        {design, ReaderOf<DesignData>(), "/paths/0/points/3/1", 1e39, "paths[0].points[3][1]", "1e+39"},
        {design, ReaderOf<DesignData>(), "/paths/1/length", -5.0, "paths[1].length", "-5"},
        {design, ReaderOf<DesignData>(), "/paths/0/triggers/0/t", 1.5, "paths[0].triggers[0].t", "1.5"},
        {design, ReaderOf<DesignData>(), "/layers/0/share", 0, "layers[0].share", "0"},
        {design, ReaderOf<DesignData>(), "/layers/0/bounds/2", 1e300, "layers[0].bounds[2]", "1e+300"},
        {design, ReaderOf<DesignData>(), "/layers/0/start/0", -1e300, "layers[0].start[0]", "-1e+300"},
        {catalog, ReaderOf<PackCatalogData>(), "/packs/2/price", -100, "packs[2].price", "-100"},
        {catalog, ReaderOf<PackCatalogData>(), "/packs/0/number", 18446744073709551615ULL, "packs[0].number", "18446744073709551615"},
        {catalog, ReaderOf<PackCatalogData>(), "/packs/1/tattoos/2/skinType", 7, "packs[1].tattoos[2].skinType", "7"},
        {catalog, ReaderOf<PackCatalogData>(), "/packs/1/tattoos/0/colorIndex", 2147483648LL, "packs[1].tattoos[0].colorIndex", "2147483648"},
        {catalog, ReaderOf<PackCatalogData>(), "/packs/0/tattoos/0/itemNumber", 0, "packs[0].tattoos[0].itemNumber", "0"},
        {palette, ReaderOf<PaletteData>(), "/packStartColors/0/itemStartColors/0/m_colorIndex", -1,
         "packStartColors[0].itemStartColors[0].m_colorIndex", "-1"},
        {cameras, ReaderOf<CameraAreaData>(), "/_cameraPositions/2/1", 1e39, "_cameraPositions[2][1]", "1e+39"},
        {cameras, ReaderOf<CameraAreaData>(), "/_tiltValues/0", 1e300, "_tiltValues[0]", "1e+300"},
        {cameras, ReaderOf<CameraAreaData>(), "/areas/0", 0, "areas[0]", "0"},
        {areas, ReaderOf<AreaCatalogData>(), "/Girl/3/size/0", 0, "Girl[3].size[0]", "0"},
        {areas, ReaderOf<AreaCatalogData>(), "/Boy/0/at/1", 1e300, "Boy[0].at[1]", "1e+300"},
        {areas, ReaderOf<AreaCatalogData>(), "/Boy/2/attach", 4294967296LL, "Boy[2].attach", "4294967296"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.filename().string() + " " + c.pointer);
        // Read again for each case, so that exactly one number is wrong when the reader runs.
        json j = ReadJson(c.file);
        // The untouched file must pass first, or the refusal below could come from something other
        // than the changed number.
        ASSERT_EQ(c.read(j), "") << "the generated file itself is refused";
        // Writing through a pointer to an absent key can create that key, so a pointer that has
        // gone stale must stop the test here rather than add a number the reader ignores.
        ASSERT_TRUE(j.contains(json::json_pointer(c.pointer)));
        j[json::json_pointer(c.pointer)] = c.value;
        const std::string error = c.read(j);
        // For the first size case this looks for "size[0]" = 4294967297 is outside, with the name
        // in quotes.
        EXPECT_NE(error.find(std::string("\"") + c.name + "\" = " + c.shown + " is outside"), std::string::npos) << error;
    }
}

// The reader must not stop at the first bad number: with three set in one design, a single refusal
// has to carry all three.
TEST(ContentReaders, EveryNumberOutOfRangeInAFileIsNamed) {
    json j = ReadJson(fs::path(TS_CONTENT_DIR) / ContentKeys::DesignData("heart"));
    j["worldSize"] = 1e308;
    j["lineWidth"] = -1e308;
    j["layers"][0]["area"] = 1e300;
    std::string error;
    ASSERT_FALSE(DesignData::FromJson(j, error));
    // Split takes the joined error apart again, one piece for each number.
    EXPECT_EQ(ContentNumbers::Split(error).size(), 3u) << error;
    for (const char* name : {"\"worldSize\"", "\"lineWidth\"", "\"layers[0].area\""}) EXPECT_NE(error.find(name), std::string::npos) << error;
}

// Structures the stages index into: a layer of one part, a path of one point.
TEST(ContentReaders, DesignShapesTheStagesCannotDrawAreRefused) {
    const json base = ReadJson(fs::path(TS_CONTENT_DIR) / ContentKeys::DesignData("butterfly"));
    std::string error;
    json onePart = base;
    // The butterfly is a double design, so its layer has two parts. Removing the second leaves
    // one, a count between the two allowed ones.
    onePart["layers"][0]["parts"].erase(1);
    EXPECT_FALSE(DesignData::FromJson(onePart, error));
    EXPECT_NE(error.find("a layer has none or two"), std::string::npos) << error;
    json onePoint = base;
    // json::array is spelled out at both levels so the result is surely a list holding one [x, y]
    // pair, not a flat pair of numbers.
    onePoint["paths"][0]["points"] = json::array({json::array({1.0, 2.0})});
    EXPECT_FALSE(DesignData::FromJson(onePoint, error));
    EXPECT_NE(error.find("fewer than two points"), std::string::npos) << error;
}

// The inputs the fuzzer found: read from a file, each is refused with one line naming the file,
// the key and the value.
TEST(ContentReaders, TheFuzzFindingsAreRefusedWithOneLine) {
    const fs::path dir = fs::path(TS_SOURCE_DIR) / "tests/fuzz/findings/design";
    size_t files = 0;
    // Goes through whatever the folder holds, so a finding added later is tested without a change
    // here, provided its bad value is also 1e+300.
    for (const auto& e : fs::directory_iterator(dir)) {
        SCOPED_TRACE(e.path().filename().string());
        // A harness for each file starts with its own log, so refusals counts the lines of this
        // file alone.
        engine::testing::Harness h;
        EXPECT_FALSE(DesignData::LoadFile(e.path()));
        const auto lines = h.Logs();
        size_t refusals = 0;
        for (const auto& l : lines)
            if (l.find(e.path().filename().string()) != std::string::npos) {
                ++refusals;
                EXPECT_NE(l.find("1e+300 is outside"), std::string::npos) << l;
            }
        EXPECT_EQ(refusals, 1u);
        ++files;
    }
    // An empty folder would otherwise let the test pass without having read anything.
    EXPECT_GT(files, 0u);
}

}  // namespace
