#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/content/CameraAreaData.h"
#include "game/content/ContentKeys.h"
#include "game/content/DesignData.h"
#include "game/content/PackCatalogData.h"
#include "game/content/PaletteData.h"

using nlohmann::json;

namespace {

TEST(ContentReaders, ReadTheGeneratedCatalogueDesignsAndCameras) {
    const std::filesystem::path root = TS_CONTENT_DIR;
    auto cat = PackCatalogData::LoadFile(root / ContentKeys::PackCatalog());
    ASSERT_TRUE(cat);
    const auto* pack3 = cat->FindPack(3);
    ASSERT_TRUE(pack3);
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
    EXPECT_EQ(design->TransitionCount(), int(design->paths.size()) - 1);
    // The design plane is centred: the design's middle maps to the local origin, up is +y.
    auto mid = design->ToLocal({design->width / 2.0f, design->height / 2.0f});
    EXPECT_FLOAT_EQ(mid.x, 0);
    EXPECT_FLOAT_EQ(mid.y, 0);
    EXPECT_GT(design->ToLocal({0, 0}).y, 0);

    auto cams = CameraAreaData::LoadFile(root / ContentKeys::CameraAsset(true, 2, false));
    ASSERT_TRUE(cams);
    EXPECT_EQ(cams->CameraPositions().size(), 13u);
    EXPECT_EQ(cams->areas.front(), 15);
}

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
    EXPECT_NEAR(c->a, 0.5f, 0.01f);
    EXPECT_FALSE(PaletteData::ParseColor("#ff00"));
}

}  // namespace
