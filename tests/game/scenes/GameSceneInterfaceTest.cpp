/*
 * Loads the real start-up scene at a chosen level and plays it by tapping widgets found by their
 * path. Progress is followed through log lines: the helpers wait for the line that marks a step
 * before they take the next one. The tests then look at the layout and state the player would see,
 * such as whether two screen rectangles overlap or how large the gear is. Every test has to call
 * Open first, and those about the packs go on with ToThePackBar.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene3d/Animator.h"
#include "engine/scene3d/Sprite.h"
#include "engine/scene3d/Texture2D.h"
#include "engine/testing/Harness.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/scenes/GameScenes.h"
#include "game/screens/ScrollTooltip.h"

namespace {

using engine::GameObject;
using engine::Vector2;
namespace ui = engine::ui;

// The game scene as the player meets it, on a level of the test's choice, driven by taps on its
// real widgets.
struct GameScene : ::testing::Test {
    engine::testing::Harness h;

    void Open(int level) {
        // The level is stored before the scene loads, since the start screen reports it in the log
        // line awaited below.
        engine::PlayerPrefs::SetInt("level_number", level);
        game::RegisterGameScenes();
        ASSERT_TRUE(engine::SceneManager::LoadScene(game::STARTUP_SCENE_INDEX));
        ASSERT_TRUE(h.RunUntil([&] { return h.LogContains("Start screen shown (level " + std::to_string(level) + ")"); }, 30));
        h.RunSeconds(1.7);  // the buttons have grown in
    }
    // The scene registry outlives a test, so it is emptied here for the next Open to register the
    // scenes again.
    void TearDown() override { engine::SceneManager::ClearRegistry(); }

    // An object by its path from the root, active or not.
    static GameObject* Find(const std::string& path) {
        // Only the first slash splits the path: "Canvas/StartCanvas/StartButton" looks up the root
        // "Canvas" and then its child "StartCanvas/StartButton". Without a slash the whole path
        // names the root, and a missing root gives null.
        const size_t slash = path.find('/');
        GameObject* root = GameObject::Find(path.substr(0, slash));
        return root && slash != std::string::npos ? root->FindChild(path.substr(slash + 1)) : root;
    }
    static ui::RectTransform* Rect(const std::string& path) {
        GameObject* go = Find(path);
        return go ? go->GetComponent<ui::RectTransform>() : nullptr;
    }
    void TapWidget(const std::string& path) {
        ui::RectTransform* rt = Rect(path);
        ASSERT_NE(rt, nullptr) << path;
        // The tap has to be accepted by the event system, so a widget that is covered or switched
        // off fails here and not at some later check.
        ASSERT_TRUE(ui::EventSystem::Tap(rt)) << path;
        h.Step(2);
    }
    // From the start screen to the pack bar, on the first body area.
    void ToThePackBar() {
        TapWidget("Canvas/StartCanvas/StartButton");
        ASSERT_TRUE(h.RunUntil([&] { return h.LogContains("Stage 0 started"); }, 10));
        // The confirm button takes the finger once the camera has come round to the first area.
        ui::RectTransform* confirm = Rect("Canvas/TattooAreaSelectionButtons/LetsTattooButton");
        ASSERT_NE(confirm, nullptr);
        // The condition does the tapping itself. The scale is tested first, so no tap is tried
        // while the button is still growing, and a refused tap is tried again until one is
        // accepted or 15 s have passed.
        ASSERT_TRUE(h.RunUntil([&] { return confirm->localScale().x >= 1 && ui::EventSystem::Tap(confirm); }, 15));
        h.Step(2);
        ASSERT_TRUE(h.RunUntil([&] { return h.LogContains("Pack bar shown"); }, 10));
        h.RunSeconds(1.5);
    }
    // A missing gear gives -1, which matches neither 0 nor 1, so it cannot pass for a hidden one.
    static float GearScale() {
        ui::RectTransform* gear = Rect("ScreensCanvas/Settings/SettingsSafeArea/SettingsButton");
        return gear ? gear->localScale().x : -1;
    }
};

// The comparisons are strict, so rectangles that only share an edge do not overlap: for 0 to 10
// and 10 to 20, 10 < 10 is false.
bool Overlap(engine::Rect a, engine::Rect b) {
    return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

TEST_F(GameScene, TheGearStepsAsideWhileTheAlbumCoversTheScreenAndComesBackAfter) {
    Open(2);
    ASSERT_NEAR(GearScale(), 1.0f, 1e-3f);
    TapWidget("Canvas/StartCanvas/AlbumButton");
    ASSERT_TRUE(h.RunUntil([&] { return h.LogContains("Album shown"); }, 5));
    // The log line comes when the album is shown; the extra second lets the gear finish shrinking.
    h.RunSeconds(1.0);
    EXPECT_NEAR(GearScale(), 0.0f, 1e-3f);
    TapWidget("Canvas/Album/AlbumPanel/AlbumBook/AlbumCloseButton");
    ASSERT_TRUE(h.RunUntil([&] { return h.LogContains("Album closed"); }, 5));
    h.RunSeconds(1.5);
    EXPECT_NEAR(GearScale(), 1.0f, 1e-3f);
}

TEST_F(GameScene, ThePackBarScrollHintIsTheScrollTooltipClearOfTheTitleAndADragHidesIt) {
    Open(2);
    ToThePackBar();
    GameObject* hint = Find("Canvas/TattooPacksBar/PacksScrollTooltip");
    ASSERT_NE(hint, nullptr);
    ASSERT_TRUE(h.RunUntil([&] { return hint->activeSelf(); }, 3));
    h.RunSeconds(0.5);
    ASSERT_NE(hint->GetComponent<ScrollTooltip>(), nullptr);
    engine::Animator* animator = hint->GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(animator->currentStateName(), "Shown");
    ui::RectTransform* body = Rect("Canvas/TattooPacksBar/PacksScrollTooltip/Body");
    ASSERT_NE(body, nullptr);
    EXPECT_NEAR(body->localScale().x, 1.0f, 1e-3f);
    ui::RectTransform* title = Rect("Canvas/TattooPacksBar/PackPages/PackPagesTitle");
    ASSERT_NE(title, nullptr);
    EXPECT_FALSE(Overlap(body->screenRect(), title->screenRect()));
    // The hint must leave the packs of the first page uncovered as well as the title.
    for (const char* pack : {"First", "Second", "Third"}) {
        ui::RectTransform* rt = Rect(std::string("Canvas/TattooPacksBar/PackPages/Content/PacksPage_1/") + pack);
        ASSERT_NE(rt, nullptr) << pack;
        EXPECT_FALSE(Overlap(body->screenRect(), rt->screenRect())) << pack;
    }

    // A drag over the pages flips them and sends the hint away.
    const engine::Rect pages = Rect("Canvas/TattooPacksBar/PackPages")->screenRect();
    const Vector2 from{pages.center().x + 250, pages.center().y};
    // The finger goes from 250 right of the centre to 50 left of it, so the whole drag crosses the
    // middle of the pages.
    h.Drag(from, {from.x - 300, from.y}, 0.15);
    h.RunSeconds(0.5);
    EXPECT_FALSE(hint->activeSelf());
    EXPECT_TRUE(h.LogContains("Scroll hint hidden"));
}

TEST_F(GameScene, OnTheGuidedLevelTheHandIsADrawnHandWhoseFingertipRestsOnTheFirstPackAndLetsTapsThrough) {
    Open(1);
    ToThePackBar();
    GameObject* hand = Find("Canvas/TattooPacksBar/PackPages/Content/PacksPage_1/First/TutorialHand");
    ASSERT_NE(hand, nullptr) << "the hand points at the first pack";
    ASSERT_TRUE(hand->activeInHierarchy());
    auto* picture = hand->FindChild("TutorialHandPicture");
    ASSERT_NE(picture, nullptr);
    auto* image = picture->GetComponent<ui::Image>();
    ASSERT_NE(image, nullptr);
    ASSERT_NE(image->sprite, nullptr) << "a sprite, not a plain square";
    // With raycastTarget off the picture takes no taps, which is what lets the tap at the end
    // reach the pack beneath it.
    EXPECT_FALSE(image->raycastTarget);

    // The fingertip (the picture's pivot) is drawn, and it touches the pack.
    const engine::Texture2D& tex = *image->sprite->texture();
    auto* pictureRt = picture->GetComponent<ui::RectTransform>();
    const Vector2 pivot = pictureRt->pivot();
    const int px = static_cast<int>(pivot.x * static_cast<float>(tex.width()));
    // The pivot counts from the bottom and the pixel row from the top, hence 1 - y. The 4 extra
    // rows step from the very tip into the finger: a pivot of y = 1 gives row 0 + 4 = 4.
    const int py = static_cast<int>((1 - pivot.y) * static_cast<float>(tex.height())) + 4;
    EXPECT_GT(tex.GetPixel(px, py).a, 0.5f);
    ui::RectTransform* pack = Rect("Canvas/TattooPacksBar/PackPages/Content/PacksPage_1/First");
    // The picture's position is the place of its pivot, so this is where the fingertip lies on the
    // screen.
    const engine::Vector3 tip = pictureRt->position();
    EXPECT_TRUE(pack->ContainsScreenPoint({tip.x, tip.y}));

    // A tap on the pack under the hand opens it.
    TapWidget("Canvas/TattooPacksBar/PackPages/Content/PacksPage_1/First");
    EXPECT_TRUE(h.RunUntil([&] { return h.LogContains("Pack 1 opened"); }, 3));
}

TEST_F(GameScene, ThePaintingHintsCaptionSitsBetweenItsFigureEightAndTheInkBar) {
    Open(2);
    ui::RectTransform* bar = Rect("Canvas/InkSelectionBar");
    ui::RectTransform* caption = Rect("Canvas/Tooltips/InfinitySign/CaptionPanel");
    ui::RectTransform* ring = Rect("Canvas/Tooltips/InfinitySign/Hint/Track");
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(caption, nullptr);
    ASSERT_NE(ring, nullptr);
    bar->SetAnchoredPosition({0, 0});  // where it slides up to at the painting
    // The bar is placed by hand, which spares playing on to the painting. The rectangles are read
    // only after this, or they would give the bar's earlier place.
    bar->SetLocalScale({1, 1, 1});
    const engine::Rect barRect = bar->screenRect(), captionRect = caption->screenRect(), ringRect = ring->screenRect();
    // Screen y grows upwards: the caption's lower edge may touch the bar's top, and its upper edge
    // may touch the ring's bottom, but neither may cross.
    EXPECT_GE(captionRect.yMin(), barRect.yMax());
    EXPECT_LE(captionRect.yMax(), ringRect.yMin());
}

}  // namespace
