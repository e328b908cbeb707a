/*
 * Plays the area browsing through events, button clicks and screen taps, and checks what the
 * player sees and what the rest of the game hears. Apart from the stage entry test, a visitor is
 * announced, which loads the camera data; then the browsing event is raised and simulated time
 * runs so that tweens settle before anything is read. Confirming ends the browsing, zooms in and
 * then sends the level events that the scene helper counts and logs. Custom camera data has to be
 * registered before the visitor is announced, because the load happens then.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/Assets.h"
#include "engine/scene3d/Animator.h"
#include "engine/testing/Harness.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/content/ContentKeys.h"
#include "game/core/EventBus.h"
#include "StagesTestSupport.h"

using stages_test::AreaSelectionScene;

namespace {

// One visitor kind and the numbering expected for it. The numbers run on across the two girl skin
// types: type 1 has 14 areas, numbered 1 to 14, and type 2 has 13, numbered 15 to 27.
struct BrowseCase {
    const char* name;
    int skinType;     // 0 boy, 1 or 2 girl
    int areaCount;
    int firstNumber;  // what the first area is answered as
};

class BrowsingPerVisitorKind : public ::testing::TestWithParam<BrowseCase> {};

TEST_P(BrowsingPerVisitorKind, TheCounterAndArrowsFollowTheAreasAndTheConfirmedAreaIsNumberedForTheVisitor) {
    const BrowseCase c = GetParam();
    engine::testing::Harness h;
    AreaSelectionScene s(h);
    s.AnnounceVisitor(c.skinType);
    auto& cc = s.controller();
    ASSERT_EQ(cc.areaCount(), c.areaCount);
    // The loaded camera data and the content keys must agree on the count; a position added to one
    // of them alone stops the test here, before the browsing starts.
    ASSERT_EQ(c.areaCount, ContentKeys::AreaCount(c.skinType != 0, c.skinType));

    EventBus::OnSelectingTattooAreaStarted.Raise();
    h.RunSeconds(1.5);
    EXPECT_EQ(s.counter(), "1/" + std::to_string(c.areaCount));
    EXPECT_EQ(AreaSelectionScene::scaleOf(cc._previousAreaButtonRect), 0) << "no previous area at the first";
    EXPECT_GT(AreaSelectionScene::scaleOf(cc._nextAreaButtonRect), 0);

    // Previous at the first area only plays the haptic.
    cc._previousAreaButtonRect->gameObject()->GetComponent<engine::ui::Button>()->Click();
    EXPECT_EQ(cc.currentCameraPositionIndex(), 0);
    EXPECT_EQ(s.hapticCount, 1);

    auto* next = cc._nextAreaButtonRect->gameObject()->GetComponent<engine::ui::Button>();
    // areaCount - 1 clicks lead from the first area to the last, 18 for the boy's 19. The 0.6
    // seconds after each click let the move finish, so the camera position read further down is a
    // resting one.
    for (int i = 1; i < c.areaCount; ++i) {
        next->Click();
        h.RunSeconds(0.6);
    }
    EXPECT_EQ(s.counter(), std::to_string(c.areaCount) + "/" + std::to_string(c.areaCount));
    EXPECT_EQ(AreaSelectionScene::scaleOf(cc._nextAreaButtonRect), 0) << "no next area at the last";
    EXPECT_GT(AreaSelectionScene::scaleOf(cc._previousAreaButtonRect), 0);

    // Next at the last area plays the haptic and hides the frame; the camera stays.
    const engine::Vector3 at = cc._virtualCamera->transform()->localPosition();
    // Taking the count here keeps the check below independent of haptics raised by the clicks so
    // far.
    const int haptics = s.hapticCount;
    next->Click();
    h.RunSeconds(0.6);
    EXPECT_EQ(cc.currentCameraPositionIndex(), c.areaCount - 1);
    EXPECT_EQ(s.hapticCount, haptics + 1);
    EXPECT_EQ(AreaSelectionScene::scaleOf(cc._areaBordersRect), 0);
    EXPECT_EQ(cc._virtualCamera->transform()->localPosition(), at);

    // Back to the third area and confirm it.
    for (int i = c.areaCount - 1; i > 2; --i) cc.PreviousArea();
    h.RunSeconds(0.6);
    cc._letsTattooButtonRect->gameObject()->GetComponent<engine::ui::Button>()->Click();
    h.RunSeconds(0.5);
    // Index 2 becomes firstNumber + 2, which is 3 for the boy and 17 for girl skin type 2.
    EXPECT_EQ(EventBus::OnTattooAreaNumberGetted.Ask(), c.firstNumber + 2);
    EXPECT_EQ(EventBus::OnTattooAreaNumberGetted.Ask(), c.firstNumber + 2) << "the conversion happens once";
}

INSTANTIATE_TEST_SUITE_P(Visitors, BrowsingPerVisitorKind,
                         ::testing::Values(BrowseCase{"Boy", 0, 19, 1}, BrowseCase{"GirlSkinType1", 1, 14, 1},
                                           BrowseCase{"GirlSkinType2", 2, 13, 15}),
                         [](const auto& info) { return std::string(info.param.name); });

class AreaSelectionTest : public ::testing::Test {
protected:
    // The scene takes the harness in its initializer, so the harness must stay declared first; the
    // scene is then also destroyed before the harness it refers to.
    engine::testing::Harness h;
    AreaSelectionScene s{h};
};

// The second click arrives in the same frame as the first, and both counts must still end at one.
// After a single step the zoom has begun but the level events have not gone out; they follow once
// the zoom has reached 0.85.
TEST_F(AreaSelectionTest, ConfirmingStartsTheLevelOnceAfterTheZoomEvenWhenTappedTwice) {
    s.AnnounceVisitor(1);
    EventBus::OnSelectingTattooAreaStarted.Raise();
    h.RunSeconds(1.5);
    auto* confirm = s.controller()._letsTattooButtonRect->gameObject()->GetComponent<engine::ui::Button>();
    auto* recomposer = s.controller().recomposer();
    ASSERT_TRUE(recomposer->enabled());
    confirm->Click();
    confirm->Click();
    h.Step();
    EXPECT_EQ(s.startLevelCount, 0) << "the events wait for the zoom";
    EXPECT_LT(recomposer->zoomScale, 1.0f);
    h.RunSeconds(1.0);
    EXPECT_EQ(s.startLevelCount, 1);
    EXPECT_EQ(s.firstStageCount, 1);
    EXPECT_FALSE(recomposer->enabled());
    EXPECT_FLOAT_EQ(recomposer->zoomScale, 0.85f);
    // The level data must be sent before the first stage starts, so the last two timeline entries
    // are checked in that order.
    const std::string a = s.timeline[s.timeline.size() - 2], b = s.timeline.back();
    EXPECT_NE(a.find("start level data"), std::string::npos);
    EXPECT_NE(b.find("first stage"), std::string::npos);
    for (auto* rect : {&s.controller()._nextAreaButtonRect, &s.controller()._letsTattooButtonRect,
                       &s.controller()._counterRect})
        EXPECT_EQ(AreaSelectionScene::scaleOf(*rect), 0);

    // Browsing is over: the arrows no longer move the confirmed area.
    s.controller().NextArea();
    h.RunSeconds(0.6);
    EXPECT_EQ(EventBus::OnTattooAreaNumberGetted.Ask(), 1);
}

// In browsing, a pan of 0 in the data means that the area has no pan of its own. The second area
// has tilt 20 and pan 0, so the camera moves and tilts there but stays at the pan of 10 from the
// first area.
TEST_F(AreaSelectionTest, AnAreaWithoutPanKeepsThePanItWasReachedWith) {
    auto data = std::make_shared<CameraAreaData>();
    data->_cameraPositions = {{0, 1, 0}, {1, 1, 0}};
    data->_tiltValues = {5, 20};
    data->_panValues = {10, 0};
    const std::string key = std::string(SelectionTattooAreaCameraController::RESOURCE_PATH) + "Boy.asset";
    // The data goes in under both keys because AnnounceVisitor waits for the browsing data and the
    // final data alike.
    engine::Assets::RegisterAsset<CameraAreaData>(key, data);
    engine::Assets::RegisterAsset<CameraAreaData>(
        std::string(SelectionTattooAreaCameraController::RESOURCE_PATH) + "Final_Presentation/Boy.asset", data);
    s.AnnounceVisitor(0);
    EventBus::OnSelectingTattooAreaStarted.Raise();
    h.RunSeconds(1.0);
    auto* recomposer = s.controller().recomposer();
    EXPECT_FLOAT_EQ(recomposer->pan, 10);
    s.controller().NextArea();
    h.RunSeconds(1.0);
    EXPECT_FLOAT_EQ(recomposer->tilt, 20);
    EXPECT_FLOAT_EQ(recomposer->pan, 10);
    EXPECT_EQ(s.controller()._virtualCamera->transform()->localPosition(), engine::Vector3(1, 1, 0));
}

// The two data sets differ in position and tilt for the second area, so the result shows which was
// used: browsing data would give (1, 1, 0) and tilt 20, the final data gives (2, 2, 0) and tilt 2.
// A pan of 0 is applied here, unlike in browsing, and takes the camera from 10 to 0.
TEST_F(AreaSelectionTest, TheFinalPresentationFramesTheConfirmedAreaWithItsOwnData) {
    auto browse = std::make_shared<CameraAreaData>();
    browse->_cameraPositions = {{0, 1, 0}, {1, 1, 0}};
    browse->_tiltValues = {5, 20};
    browse->_panValues = {10, 0};
    auto final = std::make_shared<CameraAreaData>();
    final->_cameraPositions = {{0, 2, 0}, {2, 2, 0}};
    final->_tiltValues = {1, 2};
    final->_panValues = {3, 0};
    const std::string path = SelectionTattooAreaCameraController::RESOURCE_PATH;
    engine::Assets::RegisterAsset<CameraAreaData>(path + "Girl_1_Skin_Type.asset", browse);
    engine::Assets::RegisterAsset<CameraAreaData>(path + "Final_Presentation/Girl_1_Skin_Type.asset", final);
    s.AnnounceVisitor(1);
    EventBus::OnSelectingTattooAreaStarted.Raise();
    h.RunSeconds(1.0);
    s.controller().NextArea();
    h.RunSeconds(1.0);
    s.controller().SelectArea();
    h.RunSeconds(1.0);
    // Entries from the browsing are dropped so that the size check below sees just what the final
    // framing raises.
    s.timeline.clear();
    EventBus::OnCameraForFinalPresentationEnabled.Raise();
    h.RunSeconds(1.0);
    auto* recomposer = s.controller().recomposer();
    EXPECT_EQ(s.controller()._virtualCamera->transform()->localPosition(), engine::Vector3(2, 2, 0));
    EXPECT_FLOAT_EQ(recomposer->tilt, 2);
    EXPECT_FLOAT_EQ(recomposer->pan, 0) << "the final framing tweens the pan even to 0";
    EXPECT_TRUE(recomposer->enabled());
    EXPECT_FLOAT_EQ(recomposer->zoomScale, 0.85f);
    EXPECT_NEAR(AreaSelectionScene::scaleOf(s.controller()._areaBordersRect), 1.1f, 1e-4);
    ASSERT_EQ(s.timeline.size(), 1u);
    EXPECT_NE(s.timeline[0].find("camera Tattoo_Area_Selection"), std::string::npos);
}

// An asset that loads but holds no positions gives zero areas. Confirming must still start the
// first stage and answer area 1, or the player would be stuck in the selection.
TEST_F(AreaSelectionTest, MissingCameraDataLeavesOneLineAndTheFirstAreaConfirmable) {
    const std::string path = SelectionTattooAreaCameraController::RESOURCE_PATH;
    engine::Assets::RegisterAsset<CameraAreaData>(path + "Boy.asset", std::make_shared<CameraAreaData>());
    s.AnnounceVisitor(0);
    EXPECT_EQ(s.controller().areaCount(), 0);
    EventBus::OnSelectingTattooAreaStarted.Raise();
    h.RunSeconds(1.0);
    EXPECT_EQ(h.LogCount("no camera data"), 1u);
    s.controller().SelectArea();
    h.RunSeconds(0.5);
    EXPECT_EQ(s.firstStageCount, 1);
    EXPECT_EQ(EventBus::OnTattooAreaNumberGetted.Ask(), 1);
}

// Activating the stage object starts the timed entry, which the scene's constructor held back by
// leaving the object inactive. The room change and two camera changes must be recorded ahead of
// the browsing event, which comes about 3.15 seconds after activation.
TEST_F(AreaSelectionTest, TheStageEntryBringsTheRoomCamerasAndHandsInOrder) {
    engine::GameObject* hands = s.objects.stage->_hands.get();
    auto* animator = hands->child(0)->GetComponent<engine::Animator>();
    s.stageObject->SetActive(true);
    const double start = engine::Time::time();
    // Looks for the recorded browsing event, so the run stops as soon as it was raised and the
    // elapsed time can be measured.
    auto selecting = [&] {
        for (const auto& e : s.timeline)
            if (e.find("selecting") != std::string::npos) return true;
        return false;
    };
    h.RunUntil(selecting, 5);
    EXPECT_NEAR(engine::Time::time() - start, 3.15, 0.05);
    ASSERT_GE(s.timeline.size(), 4u);
    EXPECT_NE(s.timeline[3].find("selecting"), std::string::npos);
    EXPECT_NE(s.timeline[0].find("env ChangeRooms on"), std::string::npos);
    EXPECT_NE(s.timeline[1].find("camera Tattoo_Room"), std::string::npos);
    EXPECT_NE(s.timeline[2].find("camera Before_Tattoo_Area_Selection"), std::string::npos);
    EXPECT_EQ(animator->TriggerCount("Crunch"), 1u);
    EXPECT_TRUE(hands->activeSelf());
    // The hands are still out when the browsing starts and must be put away within the next 2.05
    // seconds.
    h.RunSeconds(2.05);
    EXPECT_FALSE(hands->activeSelf());
}

}  // namespace

namespace {

// The confirm button is hidden (and takes no finger) until the browsing shows it, and takes a
// real tap from the first frame it is drawn, while it still pops in.
TEST_F(AreaSelectionTest, TheConfirmButtonTakesATapFromTheFrameItShows) {
    s.AnnounceVisitor(1);
    EventBus::OnSelectingTattooAreaStarted.Raise();
    const engine::ui::RectTransform* confirm = s.controller()._letsTattooButtonRect.get();
    h.Step();
    // This tap falls on the button while it is still hidden. Whether it had an effect is judged by
    // the stage count below, after the frames in which the button appears.
    engine::ui::EventSystem::Tap(confirm);
    ASSERT_TRUE(h.RunUntil([&] { return AreaSelectionScene::scaleOf(s.controller()._letsTattooButtonRect) > 0; }, 3.0));
    EXPECT_EQ(s.firstStageCount, 0) << "a tap before it showed took nothing";
    // No frame runs between the first non-zero scale and this tap, so the button is hit at its
    // first visible size.
    EXPECT_TRUE(engine::ui::EventSystem::Tap(confirm));
    h.RunSeconds(1.0);
    EXPECT_EQ(s.firstStageCount, 1);
}

}  // namespace
