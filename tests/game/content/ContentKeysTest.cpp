/*
 * Pins down the asset paths and number tables that ContentKeys derives from pack, tattoo, area and
 * visitor. The tests call static functions with fixed numbers, so they need no scene and no order.
 */
#include <gtest/gtest.h>

#include "game/content/ContentKeys.h"

namespace {

// The length is compared first, because the unsigned subtraction would wrap round for a string
// shorter than the tail.
bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

TEST(ContentKeys, TattooTemplateAndOutlineKeysFollowTheCatalogueNumbers) {
    EXPECT_EQ(ContentKeys::TattooTemplate(3, 7), "Assets/AddressableAssetsResources/Game/Prefabs/Tattoo/3_Pack/3_7_1.prefab");
    // The third argument is the number in front of the file name; the ending _2 sets an outline
    // apart from the template's _1.
    EXPECT_EQ(ContentKeys::TattooOutline(3, 7, 1),
              "Assets/AddressableAssetsResources/Game/Prefabs/Tattoo_Outlines/3_Pack/1 - 3_7_2.prefab");
    EXPECT_TRUE(EndsWith(ContentKeys::WorkModel(false, 5, true), "Body_For_Tattoo/Boy/5_1.prefab"));
    EXPECT_TRUE(EndsWith(ContentKeys::VisitorBodyPart(true, 17), "Visitor_Body_For_Tattoo/Girl/17.prefab"));
    EXPECT_TRUE(EndsWith(ContentKeys::CameraAsset(true, 2, true), "Tattoo_Area_Selection_Camera/Final_Presentation/Girl_2_Skin_Type.asset"));
    EXPECT_TRUE(EndsWith(ContentKeys::CameraAsset(false, 0, false), "Tattoo_Area_Selection_Camera/Boy.asset"));
    EXPECT_TRUE(EndsWith(ContentKeys::LegsAndTorso(3), "Textures/Legs_&_Torso/3.png"));
}

// Only three numbers change in each pack: 39, 310 and 311 in pack 3, and 109, 1010 and 1011 in
// pack 10. So 39 in pack 4 and 312 in pack 3 come back as they were.
TEST(ContentKeys, RenumberingAppliesOnlyToPacksThreeAndTen) {
    struct Case { int pack, item, expected; };
    for (Case c : {Case{3, 39, 9}, Case{3, 310, 10}, Case{3, 311, 11}, Case{10, 109, 9}, Case{10, 1010, 10}, Case{10, 1011, 11},
                   Case{3, 7, 7}, Case{4, 39, 39}, Case{10, 12, 12}, Case{3, 312, 312}})
        EXPECT_EQ(ContentKeys::RenumberTattoo(c.pack, c.item), c.expected) << c.pack << "/" << c.item;
}

// The last argument is what comes back when the table has no entry: girl type 2 with skin 16 and
// previous 4 gives 4, while skin 15 has an entry and gives 6.
TEST(ContentKeys, FeetTableKeepsThePreviousNumberWhereItHasNoEntry) {
    struct Case { bool girl; int type, skin, previous, expected; };
    for (Case c : {Case{true, 1, 7, 0, 7}, Case{true, 2, 13, 0, 8}, Case{true, 2, 15, 0, 6}, Case{true, 2, 16, 4, 4},
                   Case{false, 0, 15, 0, 1}, Case{false, 0, 12, 0, 2}, Case{false, 0, 20, 9, 9}})
        EXPECT_EQ(ContentKeys::FeetFor(c.girl, c.type, c.skin, c.previous), c.expected) << c.skin;
    auto feet = ContentKeys::FeetNumbers();
    EXPECT_EQ(feet.front(), 1);
    EXPECT_EQ(feet.back(), 10);
}

TEST(ContentKeys, AreasAttachmentsAndCloseUps) {
    EXPECT_EQ(ContentKeys::AttachmentPoint(true, 17), 8);
    EXPECT_EQ(ContentKeys::AttachmentPoint(false, 5), 2);
    // An area without an attachment point gives 0.
    EXPECT_EQ(ContentKeys::AttachmentPoint(true, 28), 0);
    EXPECT_EQ(ContentKeys::AreaCount(false, 0), 19);
    EXPECT_EQ(ContentKeys::AreaCount(true, 1), 14);
    EXPECT_EQ(ContentKeys::AreaCount(true, 2), 13);
    EXPECT_EQ(ContentKeys::FirstArea(true, 2), 15);
    EXPECT_TRUE(ContentKeys::HasAlternativeModel(true, 25));
    EXPECT_FALSE(ContentKeys::HasAlternativeModel(true, 17));
    // Pack and tattoo decide together: 12 has close-up cameras in pack 4 but not in pack 3, and 17
    // has none in pack 4.
    EXPECT_TRUE(ContentKeys::HasZoomedCameras(4, 12));
    EXPECT_FALSE(ContentKeys::HasZoomedCameras(4, 17));
    EXPECT_FALSE(ContentKeys::HasZoomedCameras(3, 12));
    EXPECT_TRUE(ContentKeys::HasZoomedCameras(10, 9));
}

}  // namespace
