/*
 * Tests the screen-level pieces around the game: decimal rounding, the curtain and fade
 * transitions, drawing of hidden widgets, safe-area fitting, the scroll hint and the terms panel.
 * Most fixtures build a canvas inside a test harness, install or attach the component, then raise
 * an event or change the screen and run simulated time. Checks are placed at moments inside and
 * after each animation, so their times depend on the components' delays and durations. Screen
 * size, safe area and the simulated device are static state, which the safe-area fixture resets
 * after each test.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/core/Screen.h"
#include "engine/scene3d/Animator.h"
#include "engine/scene3d/AnimatorController.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/core/EventBus.h"
#include "game/core/GameInstance.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/screens/PrimitiveExtensions.h"
#include "game/screens/ScreensInstall.h"
#include "game/screens/ScrollTooltip.h"
#include "game/screens/ScrollTooltipSwitch.h"
#include "game/screens/UISafeArea.h"
#include "ScreensTestSupport.h"

using engine::GameObject;
using engine::Vector2;
namespace ui = engine::ui;

namespace {

TEST(RoundDecimalPlaces, HalvesGoToTheEvenNeighbourOthersToTheNearest) {
    struct Case {
        float value;
        int places;
        float expected;
    };
    // The value is scaled, rounded and scaled back: 0.25 to one place becomes 2.5, then 2, then
    // 0.2. Negative places round to the left of the point: 150 at -2 becomes 1.5, then 2, then
    // 200, and 250 becomes 2.5, then 2, which is 200 as well.
    const Case cases[] = {{2.5f, 0, 2},   {3.5f, 0, 4},     {-2.5f, 0, -2},    {-3.5f, 0, -4},  {0.25f, 1, 0.2f},
                          {0.26f, 1, 0.3f}, {0.75f, 1, 0.8f}, {1.234f, 2, 1.23f}, {-0.26f, 1, -0.3f}, {2.4f, 0, 2},
                          {150, -2, 200},  {250, -2, 200},  {7, 0, 7}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(PrimitiveExtensions::RoundDecimalPlaces(c.value, c.places), c.expected)
            << c.value << " to " << c.places;
    // Scaling would give 1e50, far above the largest float of about 3.4e38, so the input has to
    // come back instead of infinity.
    EXPECT_FLOAT_EQ(PrimitiveExtensions::RoundDecimalPlaces(1e30f, 20), 1e30f);  // cannot be scaled: unchanged
}

// The harness must be declared first and the canvas before the screens, because members are built
// in this order and each needs the one before it.
struct TransitionsTest : ::testing::Test {
    engine::testing::Harness h;
    GameObject* canvas = screens_test::MakeCanvas();
    ScreenObjects s = InstallScreens(*canvas);
    ui::Image& curtain() { return *s.curtain->_background; }
    // Looks at the whole parent chain, so an inactive ancestor counts as hidden too.
    bool CurtainShown() { return curtain().gameObject()->activeInHierarchy(); }
};

TEST_F(TransitionsTest, TheCurtainStartsClosedOpensAndClosesWithItsFills) {
    h.Step();
    EXPECT_TRUE(CurtainShown());
    EXPECT_EQ(curtain().fillAmount(), 1.0f);

    EventBus::OnCurtainStateSetted.Raise(CurtainControllerState::Hide);
    // At 0.6 s the fill has been running for just 0.1 s, so more than half must remain; by 1.1 s
    // it is empty and the object is inactive.
    h.RunSeconds(0.6);
    EXPECT_GT(curtain().fillAmount(), 0.5f);  // the fill waits 0.5 s for the logotype
    h.RunSeconds(0.5);
    EXPECT_FALSE(CurtainShown());
    EXPECT_EQ(curtain().fillAmount(), 0.0f);
    EXPECT_FALSE(s.curtain->_logotype->gameObject()->activeSelf());

    // Wait must not bring a hidden curtain back.
    EventBus::OnCurtainStateSetted.Raise(CurtainControllerState::Wait);
    EXPECT_FALSE(CurtainShown());

    EventBus::OnCurtainStateSetted.Raise(CurtainControllerState::Show);
    // Closing runs the other way round: the fill is complete by 0.55 s, and the logotype reaches
    // full scale by 1.05 s.
    h.RunSeconds(0.55);
    EXPECT_TRUE(CurtainShown());
    EXPECT_EQ(curtain().fillAmount(), 1.0f);
    h.RunSeconds(0.5);
    EXPECT_NEAR(s.curtain->_logotype->localScale().x, 1.0f, 1e-4f);

    // A close right after an open wins: the opening's end does not hide it again.
    EventBus::OnCurtainStateSetted.Raise(CurtainControllerState::Hide);
    // Stops the opening about 0.2 s into its fill. The 1.5 s run after the close goes well past
    // the moment the opening would have ended and hidden the curtain.
    h.RunSeconds(0.7);
    EventBus::OnCurtainStateSetted.Raise(CurtainControllerState::Show);
    h.RunSeconds(1.5);
    EXPECT_TRUE(CurtainShown());
    EXPECT_EQ(curtain().fillAmount(), 1.0f);
}

TEST_F(TransitionsTest, TheFadeShowsThenFadesAwayAndIsOpaqueAgainForTheNextUse) {
    ui::Image& fade = *s.fade->_fadeImage;
    EXPECT_FALSE(fade.enabled());
    EventBus::OnFadeCanvasEnabled.Raise();
    EXPECT_TRUE(fade.enabled());
    // The fade holds full opacity at 0.2 s, is partly transparent at 0.85 s and is finished by
    // 1.45 s. The image is then disabled and its alpha put back to 1, otherwise the next use would
    // start transparent.
    h.RunSeconds(0.2);
    EXPECT_EQ(fade.color().a, 1.0f);
    h.RunSeconds(0.65);
    EXPECT_LT(fade.color().a, 0.9f);  // on its way out
    EXPECT_GT(fade.color().a, 0.0f);
    h.RunSeconds(0.6);
    EXPECT_FALSE(fade.enabled());
    EXPECT_EQ(fade.color().a, 1.0f);
}

TEST_F(TransitionsTest, AZeroScaledOrHiddenWidgetDrawsNothing) {
    GameObject* panel = GameObject::Create("Panel", canvas);
    panel->AddComponent<ui::RectTransform>()->Stretch();
    GameObject* button = GameObject::Create("Button", panel);
    button->AddComponent<ui::RectTransform>();
    button->AddComponent<ui::Image>();
    GameObject* label = GameObject::Create("Label", button);
    label->AddComponent<ui::RectTransform>()->Stretch();
    auto* text = label->AddComponent<ui::Text>();
    text->SetText("Tap to start");
    // Requires exactly one entry for the text, so being drawn twice would fail as well as being
    // missing.
    auto drawn = [&] {
        auto all = canvas->GetComponent<ui::Canvas>()->GraphicsInDrawOrder();
        return std::count(all.begin(), all.end(), text) == 1;
    };
    EXPECT_TRUE(drawn());
    // The scale is set on the label's parent, so the zero has to carry down to the child.
    button->transform()->SetLocalScale({0, 0, 1});
    EXPECT_FALSE(drawn());
    // Restored before the panel is deactivated, so the last check depends on the inactive ancestor
    // alone.
    button->transform()->SetLocalScale({1, 1, 1});
    panel->SetActive(false);
    EXPECT_FALSE(drawn());
}

struct SafeAreaTest : ::testing::Test {
    engine::testing::Harness h;
    // These settings are static and would leak into later tests. TearDown runs before the
    // fixture's members are destroyed, so the harness still exists here.
    void TearDown() override {
        engine::Screen::SetSize(1080, 1920);
        engine::Screen::ClearSafeArea();
        UISafeArea::Sim = UISafeArea::SimDevice::None;
        UISafeArea::s_developmentEditor = false;
    }
    UISafeArea* Fitted(bool conformX = true, bool conformY = true, float banner = 0) {
        GameObject* canvas = screens_test::MakeCanvas();
        GameObject* go = GameObject::Create("Fitted", canvas);
        // Kept inactive until the flags and banner are set, so the component is first activated
        // with its final settings and not with defaults.
        go->SetActive(false);
        go->AddComponent<ui::RectTransform>()->Stretch();
        auto* safe = go->AddComponent<UISafeArea>();
        safe->ConformX = conformX;
        safe->ConformY = conformY;
        safe->BannerReserve = banner;
        go->SetActive(true);
        return safe;
    }
};

TEST_F(SafeAreaTest, ANotchedScreenMovesTheAnchorsInsideItsSafeArea) {
    // A notched phone: 1125 x 2436 with 102 px cut at the top and 102 px of home bar at the bottom.
    engine::Screen::SetSize(1125, 2436);
    engine::Screen::SetSafeArea({0, 102, 1125, 2232});
    struct Case {
        bool x, y;
        float banner;
        Vector2 min, max;
    };
    // The area runs from 102 to 102 + 2232 = 2334 of 2436, giving anchors of about 0.0419 and
    // 0.9581. Without ConformY the height stays full, and the width is full anyway. The banner is
    // given in units of a 1080-wide screen: 150 * 1125 / 1080 = 156.25 pixels, which lifts the
    // lower anchor to 258.25 / 2436, about 0.106.
    const Case cases[] = {
        {true, true, 0, {0, 102.0f / 2436}, {1, 2334.0f / 2436}},
        {true, false, 0, {0, 0}, {1, 1}},
        {true, true, 150, {0, (102.0f + 150 * 1125.0f / 1080) / 2436}, {1, 2334.0f / 2436}},
    };
    for (const Case& c : cases) {
        UISafeArea* safe = Fitted(c.x, c.y, c.banner);
        EXPECT_NEAR(safe->Panel->anchorMin().x, c.min.x, 1e-5f);
        EXPECT_NEAR(safe->Panel->anchorMin().y, c.min.y, 1e-5f);
        EXPECT_NEAR(safe->Panel->anchorMax().x, c.max.x, 1e-5f);
        EXPECT_NEAR(safe->Panel->anchorMax().y, c.max.y, 1e-5f);
        // 2436 - 2334 = 102 in every case: neither the conform flags nor the banner change the
        // reported cutout.
        EXPECT_FLOAT_EQ(safe->TopCutoutArea(), 102);
    }
}

TEST_F(SafeAreaTest, AnUnchangedSafeAreaLeavesTheAnchorsAloneAChangedOneRefits) {
    engine::Screen::SetSafeArea({0, 80, 1080, 1760});
    UISafeArea* safe = Fitted();
    // Serves as a marker: if the component refitted on each frame, these values would be
    // overwritten during the three steps.
    safe->Panel->SetAnchors({0.1f, 0.1f}, {0.9f, 0.9f});  // someone else moved them
    h.Step(3);
    EXPECT_EQ(safe->Panel->anchorMin(), (Vector2{0.1f, 0.1f}));
    // A different area triggers the refit, which replaces the marker: the bottom goes to 0 and the
    // top to 1800 / 1920 = 0.9375.
    engine::Screen::SetSafeArea({0, 0, 1080, 1800});
    h.Step();
    EXPECT_EQ(safe->Panel->anchorMin(), (Vector2{0, 0}));
    EXPECT_NEAR(safe->Panel->anchorMax().y, 1800.0f / 1920, 1e-6f);
}

TEST_F(SafeAreaTest, TheSimulatedDeviceAppliesOnlyInTheDevelopmentEditor) {
    UISafeArea::Sim = UISafeArea::SimDevice::iPhoneX;
    UISafeArea* safe = Fitted();
    EXPECT_EQ(safe->Panel->anchorMin(), (Vector2{0, 0}));
    // The screen itself does not change here. Turning the flag on is enough for the next step to
    // refit, with the top anchor at the offset plus the height, about 0.9458.
    UISafeArea::s_developmentEditor = true;
    h.Step();
    EXPECT_NEAR(safe->Panel->anchorMin().y, 0.04187192f, 1e-5f);
    EXPECT_NEAR(safe->Panel->anchorMax().y, 0.04187192f + 0.9039409f, 1e-5f);
}

TEST_F(SafeAreaTest, AnObjectWithoutARectangleIsLoggedAndRemoved) {
    GameObject* go = GameObject::Create("NoRect");
    // The missing RectTransform is met on activation; one step later the object must be gone, not
    // just logged.
    go->SetActive(false);
    go->AddComponent<UISafeArea>();
    go->SetActive(true);
    h.Step();
    EXPECT_TRUE(h.LogContains("Cannot apply safe area - no RectTransform found on NoRect"));
    EXPECT_EQ(GameObject::Find("NoRect"), nullptr);
}

TEST_F(SafeAreaTest, TheGameCanvasPanelsAreFittedButTheCurtainCoversTheWholeScreen) {
    engine::Screen::SetSafeArea({0, 60, 1080, 1800});
    GameObject* canvas = screens_test::MakeCanvas();
    // Created before InstallScreens and without a UISafeArea of its own, so the one found below
    // was added by the installation.
    GameObject* panel = GameObject::Create("StartCanvas", canvas);
    panel->AddComponent<ui::RectTransform>()->Stretch();
    ScreenObjects s = InstallScreens(*canvas);
    h.Step();
    ASSERT_NE(panel->GetComponent<UISafeArea>(), nullptr);
    // 60 / 1920 = 0.03125 for the panel, while the curtain keeps 0 so that no strip of the game
    // shows below it.
    EXPECT_NEAR(panel->GetComponent<ui::RectTransform>()->anchorMin().y, 60.0f / 1920, 1e-6f);
    EXPECT_EQ(s.curtain->_background->rectTransform()->anchorMin(), (Vector2{0, 0}));
}

struct ScrollHintTest : ::testing::Test {
    engine::testing::Harness h;
    ScrollTooltip* hint = nullptr;
    ScrollTooltipSwitch* sw = nullptr;
    // The hint stays inactive until its animator has the Show and Hide triggers and the switch
    // refers to it; activating it is the last step. The level number must be stored before this is
    // called.
    void Build() {
        GameObject* canvas = screens_test::MakeCanvas();
        GameObject* go = GameObject::Create("ScrollHint", canvas);
        go->SetActive(false);
        auto controller = std::make_shared<engine::AnimatorController>("ScrollHint");
        controller->AddTrigger("Show");
        controller->AddTrigger("Hide");
        controller->AddState("Idle");
        go->AddComponent<engine::Animator>()->SetController(controller);
        hint = go->AddComponent<ScrollTooltip>();
        GameObject* view = GameObject::Create("PacksScroll", canvas);
        view->AddComponent<ui::RectTransform>();
        view->AddComponent<ui::ScrollRect>();
        sw = view->AddComponent<ScrollTooltipSwitch>();
        sw->_scrollTooltip = hint;
        go->SetActive(true);
    }
};

TEST_F(ScrollHintTest, OnlyAScrollAfterTheFirstMomentHidesTheHint) {
    engine::PlayerPrefs::SetInt("level_number", 3);
    GameInstance::I();
    Build();
    h.Step();
    EXPECT_TRUE(hint->gameObject()->activeSelf());
    auto* scroll = sw->gameObject()->GetComponent<ui::ScrollRect>();
    // A scroll in the first moment must be ignored: the hint is still up half a second later.
    scroll->onValueChanged.Invoke({0.2f, 0});
    h.RunSeconds(0.5);
    EXPECT_TRUE(hint->gameObject()->activeSelf());
    h.RunSeconds(1.0);
    // After 1.5 s the switch listens. The next scroll hides the hint within 0.2 s and also ends
    // the subscription.
    EXPECT_TRUE(sw->isSubscribed());
    scroll->onValueChanged.Invoke({0.4f, 0});
    h.RunSeconds(0.2);
    EXPECT_FALSE(hint->gameObject()->activeSelf());
    EXPECT_FALSE(sw->isSubscribed());
}

TEST_F(ScrollHintTest, OnTheTutorialLevelTheHintIsNeverShown) {
    engine::PlayerPrefs::SetInt("level_number", 1);
    GameInstance::I();
    Build();
    h.Step();
    EXPECT_FALSE(hint->gameObject()->activeSelf());
    // The log check catches a hint that was shown and hidden again within the first frame, which
    // the active flag alone would miss.
    EXPECT_FALSE(h.LogContains("Scroll hint shown"));
}

}  // namespace

namespace {

TEST(TermsPanel, ItPopsUpASecondAfterItIsMadeAndItsButtonClosesIt) {
    engine::testing::Harness h;
    GameObject* canvas = screens_test::MakeCanvas();
    // Templates must be registered before GetTemplate can look one up by key.
    RegisterScreenTemplates();
    GameObject* panel = GameObject::Instantiate(engine::Assets::GetTemplate("TermsPanel"), canvas->transform());
    ASSERT_NE(panel, nullptr);
    // Fetched while the frame is still hidden, which works because FindAny does not skip inactive
    // objects.
    GameObject* frame = screens_test::FindAny("TermsFrame");
    // The frame is still hidden at 0.9 s; by 1.4 s it must be active and its pop-up scaling
    // finished at 1.
    h.RunSeconds(0.9);
    EXPECT_FALSE(frame->activeSelf());
    h.RunSeconds(0.5);
    EXPECT_TRUE(frame->activeSelf());
    EXPECT_FLOAT_EQ(frame->transform()->localScale().x, 1.0f);
    h.Step();
    // The tap goes through the event system instead of calling a handler, so the button must
    // really be reachable on the canvas.
    EXPECT_TRUE(engine::ui::EventSystem::Tap(screens_test::FindAny("TermsStartButton")->GetComponent<ui::RectTransform>()));
    h.Step();
    EXPECT_FALSE(frame->activeSelf());
    EXPECT_FALSE(screens_test::FindAny("TermsDimmer")->activeSelf());
}

}  // namespace
