/*
 * Tests the photo album from the file names on disk to the picture that is opened, shared or
 * closed. The scene tests put photos and star counts in place first and then call Install, which
 * builds the thumbnails; OpenAlbum taps the album button and waits for the page to be usable.
 * Thumbnail pictures are read after the album opens, so a thumbnail can exist without a sprite.
 * Taps go through the simulated screen, and the pauses after them let fades and scrolling run
 * before the state is checked.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/ShareSheet.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/presentation/AlbumPhotoLoader.h"
#include "game/presentation/PhotoFiles.h"
#include "PresentationTestSupport.h"

using presentation_test::EndScene;
using presentation_test::WritePhoto;
namespace fs = std::filesystem;

namespace {

// The stream is a temporary, so the file is flushed and closed before the function returns. Binary
// mode keeps line-end bytes as given on platforms that would translate them.
void WriteBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

// The digits must be the plain form of a positive number: 07 is refused for its leading zero, -3
// for its sign, 0 for being below 1, and 99999999999 is beyond a 32-bit int. Prefix and extension
// are case-sensitive. value_or(0) turns a missing number into the table's 0.
TEST(PhotoFiles, OnlyTheNamesThePhotoStepWritesCarryANumber) {
    const struct {
        const char* name;
        int number;  // 0: not a photo
    } cases[] = {{"Tattoo_1.png", 1},     {"Tattoo_10.png", 10},   {"Tattoo_abc.png", 0}, {"Tattoo_.png", 0},
                 {"Tattoo_07.png", 0},    {"Tattoo_-3.png", 0},    {"Tattoo_3.png.bak", 0}, {"tattoo_3.png", 0},
                 {"Tattoo_3.PNG", 0},     {"Tattoo_99999999999.png", 0}, {"My_3Tattoo.png", 0}, {"Tattoo_0.png", 0}};
    for (const auto& c : cases) {
        auto n = PhotoFiles::NumberOf(c.name);
        EXPECT_EQ(n.value_or(0), c.number) << c.name;
    }
}

struct AlbumScene : ::testing::Test {
    engine::testing::Harness h;
    // Declared after h because it is built from it. Members are destroyed in reverse order, so
    // EndScene unsubscribes and waits for photo writes while the harness still exists. The false
    // leaves out the ad manager.
    EndScene s{h, false};

    void OpenAlbum() {
        ASSERT_TRUE(s.Tap("AlbumButton"));
        h.RunSeconds(1.3);
    }
    std::vector<int> Numbers() const {
        std::vector<int> out;
        for (const auto& t : s.objects.albumLoader->thumbnails()) out.push_back(t->photoNumber());
        return out;
    }
    std::vector<int> Stars() const {
        std::vector<int> out;
        for (const auto& t : s.objects.albumLoader->thumbnails()) out.push_back(t->shownStars());
        return out;
    }
};

TEST_F(AlbumScene, PhotosShowInNumberOrderWithTheirStarsAndForeignFilesAreLeftAlone) {
    const fs::path d = h.dataDir();
    // Written out of order on purpose: sorting by file name would give 1, 10, 2, so the expected
    // 1, 2, 10 needs a sort by number.
    for (int n : {10, 1, 2}) WritePhoto(d, n);
    engine::PlayerPrefs::SetInt("amount_stars_for_tattoo_1", 3);
    engine::PlayerPrefs::SetInt("amount_stars_for_tattoo_10", 1);
    // A star count stored for level 4 must not bring up a thumbnail, as its file below is not a
    // picture.
    engine::PlayerPrefs::SetInt("amount_stars_for_tattoo_4", 2);
    // What else may lie in the data folder.
    WritePhoto(d, 7);
    // A valid picture under a name without a number, so the name alone has to keep it out.
    fs::rename(d / "Tattoo_7.png", d / "Tattoo_abc.png");
    WriteBytes(d / "Tattoo_07.png", "x");
    // The length is passed because the literal contains zero bytes, where a plain C string would
    // end: 8 signature bytes, 4 length bytes and the 4 letters of IHDR make 16.
    WriteBytes(d / "Tattoo_3.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));  // cut short
    WriteBytes(d / "Tattoo_4.png", "not a picture");
    WriteBytes(d / "Tattoo_6.png", "");
    fs::create_directories(d / "Tattoo_5.png");
    WriteBytes(d / "notes.txt", "hello");

    s.Install();
    EXPECT_EQ(Numbers(), (std::vector<int>{1, 2, 10}));
    // Photo 2 has no stored star count and shows 0.
    EXPECT_EQ(Stars(), (std::vector<int>{3, 0, 1}));
    EXPECT_TRUE(h.LogContains("Album: Tattoo_3.png cannot be read as a picture; skipped"));
    EXPECT_TRUE(h.LogContains("Album: Tattoo_4.png cannot be read as a picture; skipped"));
    for (const char* kept : {"Tattoo_abc.png", "Tattoo_07.png", "Tattoo_3.png", "Tattoo_4.png", "Tattoo_6.png", "notes.txt"})
        EXPECT_TRUE(fs::is_regular_file(d / kept)) << kept;
    EXPECT_TRUE(fs::is_directory(d / "Tattoo_5.png"));
    EXPECT_EQ(fs::file_size(d / "Tattoo_4.png"), 13u);

    // The third thumbnail is level 10's photo: it opens large and shares level 10's file.
    engine::PlayerPrefs::SetInt("level_number", 9);
    OpenAlbum();
    ASSERT_TRUE(s.Tap("AlbumPhoto_3"));
    h.RunSeconds(0.6);
    EXPECT_EQ(s.objects.albumPopup->photoNumber(), 10);
    ASSERT_TRUE(s.Tap("AlbumShareButton"));
    h.RunSeconds(0.4);
    // Cleared so that the size of 1 below counts just the tap that follows.
    engine::ShareSheet::ClearHistory();
    ASSERT_TRUE(s.Tap("ShareSheetButton"));
    ASSERT_EQ(engine::ShareSheet::History().size(), 1u);
    const auto& shared = engine::ShareSheet::History().back();
    ASSERT_EQ(shared.files.size(), 1u);
    EXPECT_EQ(shared.files[0].filename(), "Tattoo_10.png");
    EXPECT_EQ(shared.subject, "My Tattoo");
    EXPECT_EQ(shared.text, "Awesome Tattoo!");
    auto sent = s.Sent();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back().first, "Share");
    EXPECT_EQ(sent.back().second.dump(), R"({"album":{"9_Tattoo":{"Share":"success"}}})");
}

TEST_F(AlbumScene, ThePhotoClosesOnTheDimmerOnlyOnceItHasFadedIn) {
    WritePhoto(h.dataDir(), 1);
    s.Install();
    OpenAlbum();
    const engine::Vector2 dimmer{40, 40};  // a corner of the screen, off the photo
    auto* popup = s.objects.albumPopup.get();
    engine::GameObject* frame = popup->_popup->gameObject();
    ASSERT_TRUE(s.Tap("AlbumPhoto_1"));
    h.RunSeconds(0.5);
    EXPECT_TRUE(popup->closeAreaAcceptsTaps());
    h.Tap(dimmer);
    h.RunSeconds(0.3);
    EXPECT_FALSE(frame->activeSelf());
    EXPECT_FALSE(popup->closeAreaAcceptsTaps());

    // Opened again: a tap during the fade does nothing, one after it closes.
    ASSERT_TRUE(s.Tap("AlbumPhoto_1"));
    h.Step(3);
    h.Tap(dimmer);
    h.RunSeconds(0.4);
    // Still open 0.4 seconds later, so the early tap was dropped and not kept until the fade had
    // ended.
    EXPECT_TRUE(frame->activeSelf());
    h.Tap(dimmer);
    h.RunSeconds(0.3);
    EXPECT_FALSE(frame->activeSelf());
    // The close button on the frame does the same.
    ASSERT_TRUE(s.Tap("AlbumPhoto_1"));
    h.RunSeconds(0.5);
    ASSERT_TRUE(s.Tap("AlbumPhotoCloseButton"));
    h.RunSeconds(0.3);
    EXPECT_FALSE(frame->activeSelf());
}

TEST_F(AlbumScene, AnEmptyAlbumSaysSoAndClosingItBringsTheStartScreenBack) {
    s.Install();
    EXPECT_TRUE(s.objects.albumLoader->thumbnails().empty());
    OpenAlbum();
    EXPECT_NE(engine::GameObject::Find("AlbumEmptyText"), nullptr);  // found only when shown
    // The counter is compared with its value just before the close, so start screens shown earlier
    // do not matter.
    const int before = s.startCanvas;
    ASSERT_TRUE(s.Tap("AlbumCloseButton"));
    h.RunSeconds(0.5);
    EXPECT_EQ(s.startCanvas, before + 1);
    EXPECT_TRUE(s.startScreen->isShowed());
    EXPECT_FALSE(s.objects.album->_panel->gameObject()->activeSelf());
    // It opens again from the start screen.
    OpenAlbum();
    EXPECT_TRUE(s.objects.album->isShown());
}

}  // namespace

namespace {

int ReadCount(const AlbumPhotoLoader& loader) {
    int n = 0;
    for (const auto& t : loader.thumbnails()) n += t->photoRead() ? 1 : 0;
    return n;
}

// Opening the album reads only the photos of the rows in view (and the next one); the others are
// read as a scroll brings them in, and a thumbnail opened large shows its photo.
TEST_F(AlbumScene, OnlyThePhotosInViewAreReadAndAScrollReadsTheRest) {
    for (int n = 1; n <= 24; ++n) WritePhoto(h.dataDir(), n);
    s.Install();
    const AlbumPhotoLoader& loader = *s.objects.albumLoader;
    ASSERT_EQ(loader.thumbnails().size(), 24u);
    EXPECT_EQ(ReadCount(loader), 0) << "nothing is read before the album opens";
    OpenAlbum();
    // The exact count depends on the page layout, so the test sets limits: at least the 9 photos
    // in view, but fewer than all 24.
    const int first = ReadCount(loader);
    EXPECT_GE(first, 9) << "the rows the page shows";
    EXPECT_LT(first, 24);
    EXPECT_TRUE(loader.thumbnails()[0]->_photo->sprite);
    EXPECT_FALSE(loader.thumbnails()[23]->_photo->sprite);

    // The finger drags the page up until the last row is in view.
    engine::GameObject* viewport = engine::GameObject::Find("AlbumViewport");
    const engine::Vector2 centre = engine::ui::EventSystem::ScreenPoint(viewport->GetComponent<engine::ui::RectTransform>());
    // One pass moves the finger by 1000 units, and four passes are enough to reach the last row.
    // The pause lets the scroll settle and the photos that came into view be read.
    for (int i = 0; i < 4; ++i) {
        h.Drag(centre + engine::Vector2{0, -500}, centre + engine::Vector2{0, 500}, 0.3);
        h.RunSeconds(0.3);
    }
    EXPECT_EQ(ReadCount(loader), 24);
    ASSERT_TRUE(s.Tap("AlbumPhoto_24"));
    h.RunSeconds(0.6);
    EXPECT_EQ(s.objects.albumPopup->photoNumber(), 24);
    auto* large = engine::GameObject::Find("AlbumPhotoLarge")->GetComponent<engine::ui::Image>();
    ASSERT_NE(large, nullptr);
    // The large view must show the same sprite the thumbnail holds. Index 23 is photo 24, since
    // the list starts at photo 1.
    EXPECT_EQ(large->sprite, loader.thumbnails()[23]->_photo->sprite);
}

}  // namespace
