/*
 * Taps its way to the share popup from the album and from the end-of-level presentation, then
 * saves or shares the level's photo. Each test first puts preferences and photo files in place,
 * then installs the scene, taps widgets by name and lets simulated time run after each tap.
 * Results are read from what the popup leaves behind: files under the data folder, the message
 * text, the share sheet's history and the analytics events.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/platform/Gallery.h"
#include "engine/platform/ShareSheet.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/presentation/SharePopup.h"
#include "PresentationTestSupport.h"

using presentation_test::EndScene;
using presentation_test::WritePhoto;
using engine::GalleryPermission;
namespace fs = std::filesystem;

namespace {

struct ShareScene : ::testing::Test {
    engine::testing::Harness h;
    EndScene s{h, false};

    // Album -> photo -> share popup, as a player opens it.
    void OpenShareFromAlbum(const std::string& thumbnail) {
        // A failed ASSERT_TRUE returns from this helper only, so the calling test carries on and
        // fails at its own next tap.
        ASSERT_TRUE(s.Tap("AlbumButton"));
        h.RunSeconds(1.3);
        ASSERT_TRUE(s.Tap(thumbnail));
        h.RunSeconds(0.6);
        ASSERT_TRUE(s.Tap("AlbumShareButton"));
        h.RunSeconds(0.4);
    }
    fs::path GalleryCopy(int n) const { return h.dataDir() / "Pictures" / "MyAppName" / SharePopup::GalleryFileName(n); }
    // Counts over the whole life of the scene, so callers compare it with a running total. The
    // quotes are part of the search, so "Saved" inside the JSON would not match.
    int SaveReports() const {
        int n = 0;
        for (const auto& [name, params] : s.Sent()) n += name == "Share" && params.dump().find("\"Save\"") != std::string::npos;
        return n;
    }
    std::string Message() const { return EndScene::TextOf("ShareMessage"); }
};

TEST_F(ShareScene, SavingFollowsTheGalleryPermission) {
    // The denied row answers Granted on purpose: nothing may be saved, which shows that a denied
    // permission is not asked for again.
    const struct {
        const char* name;
        GalleryPermission before;
        GalleryPermission answer;  // when the game asks
        bool saved;
        const char* message;
    } cases[] = {
        {"granted", GalleryPermission::Granted, GalleryPermission::Granted, true, SharePopup::SAVED_MESSAGE},
        {"denied", GalleryPermission::Denied, GalleryPermission::Granted, false, SharePopup::DENIED_MESSAGE},
        {"not asked, then allowed", GalleryPermission::ShouldAsk, GalleryPermission::Granted, true,
         SharePopup::SAVED_MESSAGE},
        {"not asked, then refused", GalleryPermission::ShouldAsk, GalleryPermission::Denied, false,
         SharePopup::DENIED_MESSAGE},
    };
    // The photo number and the level number differ, so the checks at the end can tell which one
    // the file name and the report use.
    WritePhoto(h.dataDir(), 12);
    engine::PlayerPrefs::SetInt("level_number", 13);
    s.Install();
    OpenShareFromAlbum("AlbumPhoto_1");
    int reports = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the copy of the previous row, so the file check speaks for this tap alone. On the
        // first pass there is nothing to remove, which is not an error.
        fs::remove(GalleryCopy(12));
        engine::Gallery::SetPermission(c.before);
        engine::Gallery::SetPermissionAnswer(c.answer);
        ASSERT_TRUE(s.Tap("SaveToGalleryButton"));
        h.RunSeconds(0.3);
        EXPECT_EQ(fs::is_regular_file(GalleryCopy(12)), c.saved);
        EXPECT_EQ(Message(), c.message);
        // A bool adds 0 or 1, so the expected total runs 1, 1, 2, 2 over the four rows.
        reports += c.saved;
        EXPECT_EQ(SaveReports(), reports);
        // The popup closed with the action; it opens again for the next try.
        EXPECT_FALSE(s.objects.sharePopup->_popup->gameObject()->activeSelf());
        ASSERT_TRUE(s.Tap("AlbumShareButton"));
        h.RunSeconds(0.4);
    }
    EXPECT_EQ(GalleryCopy(12).filename(), "My_12Tattoo.png");
    EXPECT_TRUE(h.LogContains("Photo saved to gallery:"));
    const auto sent = s.Sent();
    // The report is keyed by the stored level, 13, while the saved file carries the photo's
    // number, 12.
    EXPECT_EQ(sent.back().second.dump(), R"({"album":{"13_Tattoo":{"Save":"success"}}})");
}

TEST_F(ShareScene, AMissingPhotoOrAnUnwritableAlbumSavesNothingAndSaysSo) {
    WritePhoto(h.dataDir(), 2);
    WritePhoto(h.dataDir(), 3);
    s.Install();
    engine::Gallery::SetPermission(GalleryPermission::Granted);
    // A file where the gallery album should be: the copy cannot go there.
    fs::create_directories(h.dataDir() / "Pictures");
    // The temporary stream closes at the end of the statement, so the file is on disk before the
    // popup tries to save.
    std::ofstream(h.dataDir() / "Pictures" / "MyAppName") << "in the way";
    OpenShareFromAlbum("AlbumPhoto_1");
    ASSERT_TRUE(s.Tap("SaveToGalleryButton"));
    h.RunSeconds(0.3);
    EXPECT_EQ(Message(), SharePopup::NOT_SAVED_MESSAGE);
    EXPECT_EQ(SaveReports(), 0);
    EXPECT_TRUE(fs::is_regular_file(h.dataDir() / "Pictures" / "MyAppName"));

    // Photo 3 goes away after the album has listed it.
    fs::remove(h.dataDir() / "Tattoo_3.png");
    ASSERT_TRUE(s.Tap("AlbumPhotoCloseButton"));
    h.RunSeconds(0.4);
    // The album's widgets are numbered by place and not by photo: photos 2 and 3 sit under
    // AlbumPhoto_1 and AlbumPhoto_2.
    ASSERT_TRUE(s.Tap("AlbumPhoto_2"));
    h.RunSeconds(0.6);
    ASSERT_TRUE(s.Tap("AlbumShareButton"));
    h.RunSeconds(0.4);
    engine::ShareSheet::ClearHistory();
    ASSERT_TRUE(s.Tap("ShareSheetButton"));
    EXPECT_TRUE(engine::ShareSheet::History().empty());
    EXPECT_EQ(Message(), SharePopup::MISSING_MESSAGE);
    // The empty check comes first because back() on an empty list is undefined.
    EXPECT_TRUE(s.Sent().empty() || s.Sent().back().first != "Share");
}

TEST_F(ShareScene, SharingDuringThePresentationKeepsItGoing) {
    engine::PlayerPrefs::SetInt("level_number", 6);
    s.Install();
    EventBus::OnPhotoCreationPanelShowed.Raise();
    h.RunSeconds(1.0);
    ASSERT_TRUE(s.Tap("PhotoCreationButton"));
    auto share = s.objects.presentation->_shareButtonRect;
    // The button grows in, so the tap waits until it is active and nearly full size, for at most 8
    // s.
    ASSERT_TRUE(h.RunUntil([&] { return share->gameObject()->activeInHierarchy() && share->localScale().x > 0.99f; }, 8));
    // The popup shares the photo from disk, so pending writes have to finish before it is opened.
    engine::ScreenCapture::WaitForWrites();
    ASSERT_TRUE(s.Tap("PresentationShareButton"));
    h.RunSeconds(0.4);
    engine::ShareSheet::ClearHistory();
    ASSERT_TRUE(s.Tap("ShareSheetButton"));
    ASSERT_EQ(engine::ShareSheet::History().size(), 1u);
    EXPECT_EQ(engine::ShareSheet::History().back().files[0].filename(), "Tattoo_6.png");
    // The outer key follows the place the popup was opened from: "finish_level" here, "album" in
    // the save test.
    EXPECT_EQ(s.Sent().back().second.dump(), R"({"finish_level":{"6_Tattoo":{"Share":"success"}}})");
    // The money button becomes usable only if the presentation went on behind the popup.
    EXPECT_TRUE(h.RunUntil([] { return EndScene::Interactable("GetMoneyButton"); }, 10));
}

}  // namespace
