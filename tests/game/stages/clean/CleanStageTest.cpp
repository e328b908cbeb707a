/*
 * Drives the wiping of ink dirt and the stamping of ink splats through the event bus, then checks
 * what was raised, logged and drawn. The fixture installs the stage on an inactive object and
 * subscribes static handlers that turn events into strings in one shared list. A test raises the
 * dirt event, activates the stage, swipes, and counts those strings. The splat test needs no
 * fixture: it builds its own skin, machine and brush and reads pixels back from the painted
 * texture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/paint/PaintSurface.h"
#include "engine/paint/PaintableTexture.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"
#include "game/ads/AdsInvoker.h"
#include "game/core/EventBus.h"
#include "game/screens/ScreensInstall.h"
#include "game/stages/clean/CleanInstall.h"

namespace {

using engine::GameObject;
using engine::testing::SwipeDirection;

// The game scene reduced to the clean stage under the stage loader, the work place with the
// dirt on it, the gesture tooltips with their detectors and the ad invocation (no ad loads, so
// it goes straight on to the wipe hint).
struct CleanStageTest : ::testing::Test {
    engine::testing::Harness h;
    CleanStageObjects clean;
    GameObject* stageObject = nullptr;
    std::vector<std::string> events;

    void SetUp() override {
        auto* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<engine::ui::Canvas>();
        InstallGestureTooltips(*canvas);
        GameObject::Create("AdsInvoker")->AddComponent<AdsInvoker>();
        GameObject* workPlace = GameObject::Create("TattooAreaParent");
        GameObject* loader = GameObject::Create("StageLoader");
        stageObject = GameObject::Create("CleanStage", loader);
        // Switched off before the install, so the stage starts only when ShowDirtAndStart
        // activates it, after the dirt event has gone out.
        stageObject->SetActive(false);
        clean = InstallCleanStage(*stageObject, workPlace);
        // The bus is static and gets this fixture as the handler's context, so TearDown must
        // unsubscribe the same pairs; otherwise later events would reach a destroyed fixture.
        EventBus::OnStageFinished.SubscribeFunction(this, &Finished);
        EventBus::OnNextStageLoaded.SubscribeFunction(this, &Next);
        EventBus::OnInterstitialAdShowed.SubscribeFunction(this, &Ad);
        h.Step();
    }
    void TearDown() override {
        EventBus::OnStageFinished.UnsubscribeFunction(this, &Finished);
        EventBus::OnNextStageLoaded.UnsubscribeFunction(this, &Next);
        EventBus::OnInterstitialAdShowed.UnsubscribeFunction(this, &Ad);
    }

    // Painting ended (the tattoo stage shows the dirt), then the stage loader starts stage 3.
    void ShowDirtAndStart(double dirtSeconds = 5.5) {
        // The default wait of 5.5 s outlasts the 5 s fade-in, so the dirt stands at its full
        // opacity when the stage starts. A shorter wait starts the stage in mid-fade.
        EventBus::OnInkDirtShowed.Raise();
        h.RunSeconds(dirtSeconds);
        stageObject->SetActive(true);
        h.RunSeconds(1.2);
    }
    void Swipe(SwipeDirection dir, float length) {
        h.Swipe({540, 1200}, dir, length, 0.15);
        h.RunSeconds(0.1);
    }
    size_t Count(const std::string& what) const { return size_t(std::count(events.begin(), events.end(), what)); }

    static CleanStageTest* S(void* c) { return static_cast<CleanStageTest*>(c); }
    static void Finished(void* c) { S(c)->events.push_back("finished"); }
    static void Next(void* c) { S(c)->events.push_back("next stage"); }
    static void Ad(void* c, AdsInvokerCallingPoint p) { S(c)->events.push_back("ad " + std::string(EnumName(p))); }
};

TEST_F(CleanStageTest, OnlyADownwardSwipeOfMoreThan250PixelsWipesTheDirtAndEndsTheLevelsLastStageOnce) {
    ShowDirtAndStart();
    EXPECT_EQ(Count("ad Before_Cleaning"), 1u);
    ASSERT_TRUE(h.LogContains("Tooltip shown: DirtDownSwipe"));
    EXPECT_NEAR(clean.dirt->FirstAlpha(), InkDirt::SHOWN_ALPHA, 1e-3);
    struct Miss {
        SwipeDirection dir;
        float length;
    };
    // The first three swipes are long enough but go the wrong way; the last has the right
    // direction but is exactly 250 long. With the 251 below, this pins the limit as strictly
    // greater than 250.
    for (const Miss& m : {Miss{SwipeDirection::Up, 500}, Miss{SwipeDirection::Left, 500}, Miss{SwipeDirection::Right, 500},
                          Miss{SwipeDirection::Down, 250}}) {
        Swipe(m.dir, m.length);
        EXPECT_EQ(Count("finished"), 0u) << int(m.dir) << " " << m.length;
    }
    Swipe(SwipeDirection::Down, 251);
    EXPECT_EQ(Count("finished"), 1u);
    Swipe(SwipeDirection::Down, 500);  // the hint is gone
    EXPECT_EQ(Count("finished"), 1u);
    // Since the wiping swipe about 0.1 + 0.25 + 3.6 = 3.95 s have passed, still short of 4.3 s.
    // The next 0.7 s brings it to about 4.65 s.
    h.RunSeconds(3.6);
    EXPECT_EQ(Count("next stage"), 0u) << "not before the finish's 4.3 s";
    h.RunSeconds(0.7);
    EXPECT_EQ(Count("next stage"), 1u);
    EXPECT_TRUE(h.LogContains("Skin cleaned"));
    EXPECT_FALSE(clean.dirt->_dirtParent->activeSelf()) << "both dirt layers have faded out";
    EXPECT_FALSE(clean.stage->_handModel->activeSelf());
    h.RunSeconds(3);
    EXPECT_EQ(Count("next stage"), 1u);
}

TEST_F(CleanStageTest, DirtWipedBeforeItHasFadedInFadesOutFromWhereItWas) {
    ShowDirtAndStart(0.3);  // the 5 s fade-in is still running when the hint comes
    const float before = clean.dirt->FirstAlpha();
    // Both bounds guard the premise: the dirt is visible but clearly below its shown opacity,
    // about 1.5 s into the fade-in. Without them the test could pass with no fade interrupted.
    ASSERT_GT(before, 0.05f);
    ASSERT_LT(before, InkDirt::SHOWN_ALPHA - 0.1f);
    Swipe(SwipeDirection::Down, 400);
    h.RunSeconds(0.5);  // part 1 starts fading 0.55 s after the swipe
    const float atHide = clean.dirt->FirstAlpha();
    h.RunSeconds(0.3);
    const float after = clean.dirt->FirstAlpha();
    EXPECT_LE(after, atHide);
    EXPECT_LT(after, before + 0.1f) << "no jump up to the shown opacity";
    h.RunSeconds(4);
    EXPECT_FLOAT_EQ(clean.dirt->FirstAlpha(), 0);
    EXPECT_FLOAT_EQ(clean.dirt->SecondAlpha(), 0);
}

TEST(InkSplatTest, AMissedSwipeStampsASplatWhereTheMachineIsAndNothingWithoutShapes) {
    engine::testing::Harness h;
    GameObject* skin = GameObject::Create("Skin");
    skin->AddComponent<engine::PaintSurface>()->SetPlane({0.2f, 0.2f});
    auto* paintable = skin->AddComponent<engine::PaintableTexture>();
    paintable->CreateTexture(256, 256, engine::Color(0.9f, 0.7f, 0.6f, 1), "skin");
    GameObject* machine = GameObject::Create("TattooMachine");
    GameObject* brushObject = GameObject::Create("SplatBrush", machine);
    auto* brush = brushObject->AddComponent<engine::SphereBrush>();
    brush->color = engine::Color(0.05f, 0.05f, 0.07f, 1);
    brushObject->SetActive(false);
    InkSplat* splat = InstallInkSplat(machine, brush);
    ASSERT_NE(splat, nullptr);
    h.Step();
    // Skin and machine both keep their default position, so the middle of the 256 by 256 texture
    // is the spot under the machine.
    const engine::Color clean = paintable->texture()->GetPixel(128, 128);
    EventBus::OnInkSplatPainted.Raise();
    h.RunSeconds(0.5);
    const engine::Color stained = paintable->texture()->GetPixel(128, 128);
    // Bare skin has red 0.9 and the ink 0.05, so full cover would lower it by 0.85. Asking for
    // more than 0.5 rules out a faint trace.
    EXPECT_LT(stained.r, clean.r - 0.5f) << "ink landed under the machine";
    EXPECT_FALSE(brush->enabled()) << "the brush is off again between stamps";
    EXPECT_NEAR(paintable->texture()->GetPixel(5, 5).r, clean.r, 1e-3) << "nothing outside the splat";

    // With the shapes gone the event must end in a log line instead of picking from an empty list.
    splat->_splat.clear();
    EventBus::OnInkSplatPainted.Raise();
    h.RunSeconds(0.5);
    EXPECT_TRUE(h.LogContains("Ink splat: no splat shapes or brush"));
    EXPECT_EQ(InstallInkSplat(nullptr, brush), nullptr);
}

}  // namespace
