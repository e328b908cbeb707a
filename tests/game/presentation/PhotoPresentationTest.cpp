/*
 * Tests the end of a level: taking the photo, showing it with its grade, paying the money and
 * moving on to the next level. A test sets the saved values, the mistakes and the ad behaviour
 * first, then builds an EndScene and calls Install; ReachMoneyButtons raises the event that opens
 * the photo step and waits for both money buttons. From there a tap starts the deposit or the ad,
 * and the finish event, counted in EndScene::finished, marks the end. Results are read from the
 * wallet, the preferences, the log, the data folder and the analytics file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/assets/PngCodec.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/AdNetwork.h"
#include "engine/platform/ShareSheet.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene3d/ScreenCapture.h"
#include "game/core/CombatGameMode.h"
#include "game/core/LevelLoader.h"
#include "PresentationTestSupport.h"

using presentation_test::EndScene;
namespace fs = std::filesystem;

namespace {

// Grades the level as the tattoo stage does: `mistakes` swipe windows ran out.
void Grade(int mistakes) {
    for (int i = 0; i < mistakes; ++i) CombatGameMode::I()->IncreaseMistakeCount();
    CombatGameMode::I()->CalculateMistakes();
}

TEST(PhotoCreation, TwoQuickPressesTakeOnePhotoThatReplacesTheLevelsOldOne) {
    engine::testing::Harness h;
    engine::PlayerPrefs::SetInt("level_number", 4);
    // The old photo is 10 pixels wide and the captured frame 36, so the width read back later
    // tells which one is in the file.
    presentation_test::WritePhoto(h.dataDir(), 4, 10, 10);  // an earlier try of level 4
    EndScene s(h);
    s.Install();
    EventBus::OnPhotoCreationPanelShowed.Raise();
    h.RunSeconds(1.0);
    ASSERT_TRUE(s.Tap("PhotoCreationButton"));
    // The result of the tap is ignored, because it may be refused or land without effect. The
    // single log line below is what counts.
    s.Tap("PhotoCreationButton");  // still shrinking: no second photo
    h.RunSeconds(1.0);
    // The file must be complete before it is read back, and the two steps after it give the game
    // frames in which to report the write.
    engine::ScreenCapture::WaitForWrites();
    h.Step(2);
    EXPECT_EQ(h.LogCount("Photo written: Tattoo_4.png"), 1u);
    auto photo = engine::PngCodec::ReadFile(h.dataDir() / "Tattoo_4.png");
    ASSERT_TRUE(photo);
    EXPECT_EQ(photo->width, 36);  // the new frame, not the old 10 x 10
    // The photo goes under the saved level number, 4, and not under the default first level.
    EXPECT_FALSE(fs::exists(h.dataDir() / "Tattoo_1.png"));
    // The presentation shows the photo just taken.
    ASSERT_TRUE(s.objects.screenshots->currentPhoto());
    EXPECT_EQ(s.objects.presentation->_photo->sprite, s.objects.screenshots->currentPhoto());
}

// The way the player goes for the money: straight to the plain button, or to the x3 button with
// one of four ad results. In the three where the ad gives nothing, the plain button is pressed
// afterwards.
enum class Take { Plain, X3Watched, X3ClosedEarly, X3NotLoaded, X3DisplayFails };

struct MoneyCase {
    const char* name;
    int mistakes;
    Take take;
    // The amount expected on top of the starting 20. A medium grade is worth 100, so a watched x3
    // ad pays 300 and the balance ends at 320.
    int paid;        // added to the balance
    int stars;
    int warnings;    // "ads are not loaded" popups
};

TEST(PhotoPresentation, TheMoneyIsPaidOnceAsTheGradeAndTheAdDecide) {
    const MoneyCase cases[] = {
        {"good, plain", 0, Take::Plain, 150, 3, 0},
        {"medium, x3 watched", 2, Take::X3Watched, 300, 2, 0},
        {"medium, plain", 3, Take::Plain, 100, 2, 0},
        {"bad, x3 closed early then plain", 4, Take::X3ClosedEarly, 50, 1, 0},
        {"awful, x3 not loaded then plain", 7, Take::X3NotLoaded, 25, 0, 1},
        {"good, x3 display fails then plain", 1, Take::X3DisplayFails, 150, 3, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::testing::Harness h;
        engine::PlayerPrefs::SetInt("level_number", 5);
        engine::PlayerPrefs::SetInt("level_count", 4);
        engine::PlayerPrefs::SetInt("amount_money", 20);
        // The configuration is reached through a reference and outlives one pass of the loop, so
        // the three settings are written for each case and none carries over.
        auto& ads = engine::AdNetwork::config();
        ads.rewardedOutcome = c.take == Take::X3ClosedEarly ? engine::AdSimulatorConfig::RewardedOutcome::CloseEarly
                                                            : engine::AdSimulatorConfig::RewardedOutcome::Complete;
        ads.rewarded.fillRate = c.take == Take::X3NotLoaded ? 0.0 : 1.0;
        ads.rewarded.failNextDisplays = c.take == Take::X3DisplayFails ? -1 : 0;
        Grade(c.mistakes);
        EndScene s(h);
        s.Install();
        // The case without a loaded ad has to press x3 while nothing is ready, so it must not wait
        // here.
        if (c.take != Take::X3NotLoaded) {
            ASSERT_TRUE(s.RewardedReady());
        }
        ASSERT_TRUE(s.ReachMoneyButtons());

        // The labels are compared with the award's own amount, and the table's amount is checked
        // at the end against the balance. For a medium grade they read 100 and 300.
        const int plain = s.objects.award->GetAmountMoney();
        EXPECT_EQ(EndScene::TextOf("RewardMoneyText"), std::to_string(plain));
        EXPECT_EQ(EndScene::TextOf("MultipliedAwardMoneyText"), std::to_string(3 * plain));
        EXPECT_EQ(EndScene::TextOf("AwardMoneyText"), std::to_string(plain));
        EXPECT_EQ(EndScene::TextOf("AwardLikesText"), std::to_string(s.objects.award->amountLikes()));
        int gold = 0, backgrounds = 0;
        for (const auto& star : s.objects.award->_stars) gold += star->activeSelf();
        for (const auto& star : s.objects.award->_backgroundStars) backgrounds += star->activeSelf();
        EXPECT_EQ(gold, c.stars);
        EXPECT_EQ(backgrounds, 3);

        ASSERT_TRUE(s.Tap(c.take == Take::Plain ? "GetMoneyButton" : "GetX3Button"));
        // No second press while the deposit or the ad runs.
        if (c.take == Take::Plain || c.take == Take::X3Watched || c.take == Take::X3ClosedEarly) {
            EXPECT_FALSE(EndScene::Interactable("GetMoneyButton"));
        }
        if (c.take != Take::Plain && c.take != Take::X3Watched) {
            // The ad gave nothing: both buttons work again and the plain money is still there.
            ASSERT_TRUE(h.RunUntil([] { return EndScene::Interactable("GetMoneyButton"); }, 30));
            EXPECT_TRUE(EndScene::Interactable("GetX3Button"));
            // An ad that gave nothing must not end the level, or the plain money could no longer
            // be collected.
            EXPECT_EQ(s.finished, 0);
            ASSERT_TRUE(s.Tap("GetMoneyButton"));
        }
        ASSERT_TRUE(h.RunUntil([&] { return s.finished > 0; }, 40));
        h.RunSeconds(3);
        // Late presses on both buttons, with the results ignored. The checks after the wait show
        // that they neither pay again nor finish the level a second time.
        s.Tap("GetMoneyButton");
        s.Tap("GetX3Button");
        h.RunSeconds(3);
        EXPECT_EQ(s.finished, 1);
        EXPECT_EQ(Wallet::Money(), 20 + c.paid);
        EXPECT_EQ(EndScene::TextOf("TotalMoneyText"), std::to_string(20 + c.paid));
        EXPECT_EQ(s.warnings, c.warnings);
        EXPECT_EQ(h.LogCount("Award paid: "), 1u);
        // The default of -1 cannot be mistaken for a stored number of likes, so a missing key
        // fails the comparison.
        const int likes = engine::PlayerPrefs::GetInt("Amount_Likes_5", -1);
        EXPECT_EQ(likes, s.objects.award->amountLikes());
        EXPECT_GE(likes, 12);  // 3 x the four levels already finished on top of the draw
    }
}

// No level number is saved here, so the level must count as 1 in both the likes key and the
// photo's file name.
TEST(PhotoPresentation, AFreshInstallKeepsTheFirstLevelsLikesUnderLevelOne) {
    engine::testing::Harness h;
    EndScene s(h, false);
    s.Install();
    ASSERT_TRUE(s.ReachMoneyButtons());
    h.RunSeconds(1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Amount_Likes_1", -1), s.objects.award->amountLikes());
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("Amount_Likes_0"));
    EXPECT_TRUE(fs::exists(h.dataDir() / "Tattoo_1.png"));
}

struct LevelEnd : ::testing::Test {
    engine::testing::Harness h;
    int transitions = 0;
    void SetUp() override {
        engine::SceneManager::Register("TransitionScene", 1, [this](engine::Scene&) { ++transitions; });
        engine::PlayerPrefs::SetInt("level_number", 2);
        engine::PlayerPrefs::SetInt("level_count", 1);
    }
};

TEST_F(LevelEnd, ThePlainMoneyEndsTheLevelSavesTheNextOneAndReloadsASecondLater) {
    EndScene s(h, false);
    s.Install();
    // The loader has to exist before the finish event is raised, since it is the one that saves
    // the next level.
    engine::GameObject::Create("LevelLoader")->AddComponent<LevelLoader>();
    EventBus::OnStartLevelDataSended.Raise();
    ASSERT_TRUE(s.ReachMoneyButtons());
    ASSERT_TRUE(s.Tap("GetMoneyButton"));
    ASSERT_TRUE(h.RunUntil([&] { return s.finished > 0; }, 10));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("level_number", 0), 3);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("level_count", 0), 2);
    EXPECT_TRUE(h.LogContains("Level 2 finished (count 2); level 3 is next"));
    auto sent = s.Sent();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back().first, "Level_Finish");
    // The key carries the level just finished, 2, while level_count is the value after the
    // increase from 1 to 2.
    EXPECT_EQ(sent.back().second["2_Level"]["level_count"], 2);
    EXPECT_EQ(sent.back().second["2_Level"]["result"], "win");
    // Finishing saves at once but does not load yet: the count is still 0 here and becomes 1
    // within the next 1.1 seconds.
    EXPECT_EQ(transitions, 0);
    h.RunSeconds(1.1);
    EXPECT_EQ(transitions, 1);
}

TEST_F(LevelEnd, ASecondEndReportDoesNotAdvanceTheLevelTwice) {
    engine::GameObject::Create("LevelLoader")->AddComponent<LevelLoader>();
    h.RunSeconds(0.5);
    // Raised twice with no frame in between, so the guard has to work at once. The level goes from
    // 2 to 3 and not to 4, the count from 1 to 2 and not to 3.
    EventBus::OnFinishLevelDataSended.Raise(true);
    EventBus::OnFinishLevelDataSended.Raise(true);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("level_number", 0), 3);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("level_count", 0), 2);
    h.Restart();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("level_number", 0), 3);
}

TEST(PhotoPresentationBadInput, WithoutAPhotoTheLevelStillEndsAndPays) {
    struct Case {
        const char* name;
        bool frames;         // a frame can be captured
        bool folderSquats;   // a folder has the photo's name
    };
    const Case cases[] = {{"nothing is drawn", false, false}, {"a folder named Tattoo_3.png", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::testing::Harness h;
        engine::PlayerPrefs::SetInt("level_number", 3);
        // The folder holds a subfolder, so a plain remove of the photo's path fails on it. The
        // level must end without the photo and leave the folder's contents in place.
        if (c.folderSquats) fs::create_directories(h.dataDir() / "Tattoo_3.png" / "keep");
        EndScene s(h, false, c.frames);
        s.Install();
        ASSERT_TRUE(s.ReachMoneyButtons());
        ASSERT_TRUE(s.Tap("GetMoneyButton"));
        ASSERT_TRUE(h.RunUntil([&] { return s.finished > 0; }, 10));
        // No mistakes were counted and no balance was saved, so the full 150 of a three-star grade
        // is the whole sum.
        EXPECT_EQ(Wallet::Money(), 150);
        EXPECT_FALSE(fs::is_regular_file(h.dataDir() / "Tattoo_3.png"));
        EXPECT_EQ(fs::exists(h.dataDir() / "Tattoo_3.png" / "keep"), c.folderSquats);
        EXPECT_FALSE(h.LogContains("Photo written"));
    }
}

}  // namespace

namespace {

// The share button stands beside the print, clear of the photo and inside the panel, and a tap
// at its centre reaches it.
TEST(PhotoPresentation, TheShareButtonStandsClearOfThePhotoAndTakesATap) {
    engine::testing::Harness h;
    Grade(0);
    EndScene s(h);
    s.Install();
    ASSERT_TRUE(s.ReachMoneyButtons());
    PhotoPresentationPanel& p = *s.objects.presentation;
    const engine::Rect share = p._shareButtonRect->screenRect();
    const engine::Rect photo = p._photo->gameObject()->GetComponent<engine::ui::RectTransform>()->screenRect();
    const engine::Rect panel = p._panel->screenRect();
    EXPECT_FALSE(share.Overlaps(photo)) << "share " << share.x << "," << share.y << " photo " << photo.x << "," << photo.y;
    EXPECT_TRUE(share.xMin() >= panel.xMin() && share.xMax() <= panel.xMax() && share.yMin() >= panel.yMin() &&
                share.yMax() <= panel.yMax());
    // Tap returns false when something else lies on top of the button, so this also covers
    // overlaps with widgets other than the photo.
    EXPECT_TRUE(s.Tap("PresentationShareButton"));
}

}  // namespace
