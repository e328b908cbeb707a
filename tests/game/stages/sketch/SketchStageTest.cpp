/*
 * Runs the sketch stage under the test harness and checks how a tattoo's stencil is laid, shown
 * and lifted by a swipe. The base fixture answers the stage's questions about the chosen pack and
 * tattoo from its own fields, and records what the stage raises in events and stageBar. A test
 * sets the fields first, then calls StartAndConfirm, lets time pass until the stencil is ready,
 * and swipes. A derived, parameterized fixture adds a work place and measures how the stencil sits
 * on the work model there.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/paint/PaintableTexture.h"
#include "engine/scene3d/Sprite.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"
#include "game/ads/AdsInvoker.h"
#include "game/content/ContentLoaders.h"
#include "game/content/ContentTemplates.h"
#include "game/core/EventBus.h"
#include "game/screens/ScreensInstall.h"
#include "game/stages/TattooAreaSelector.h"
#include "game/stages/sketch/SketchInstall.h"
#include "game/stages/tattoo/TattooPatchFit.h"

namespace {

using engine::GameObject;
using engine::testing::SwipeDirection;

// The game scene reduced to the sketch stage under the stage loader, the gesture tooltips with
// their swipe detectors, and a confirmed tattoo the stage asks for.
struct SketchStageTest : ::testing::Test {
    engine::testing::Harness h;
    // Pack and Tattoo read these at each request, so a test that wants another tattoo must assign
    // it before StartAndConfirm.
    int pack = 1, tattoo = 6;
    SketchStageObjects sketch;
    GameObject* stageObject = nullptr;
    std::vector<std::string> events;
    std::vector<float> stageBar;

    // The stage object is installed while inactive and stays so until StartAndConfirm. WorkPlace()
    // is called here and not in a constructor, so a derived fixture's override runs and can add
    // its own objects and subscriptions.
    void SetUp() override {
        ContentLoaders::Register();
        auto* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<engine::ui::Canvas>();
        InstallGestureTooltips(*canvas);
        GameObject::Create("AdsInvoker")->AddComponent<AdsInvoker>();
        GameObject* loader = GameObject::Create("StageLoader");
        stageObject = GameObject::Create("SketchStage", loader);
        stageObject->SetActive(false);
        sketch = InstallSketchStage(*stageObject, WorkPlace(), nullptr);
        EventBus::OnTattooPackNumberGetted.SubscribeFunction(this, &Pack);
        EventBus::OnTattooNumberGetted.SubscribeFunction(this, &Tattoo);
        EventBus::OnSketchRemoved.SubscribeFunction(this, &Removed);
        EventBus::OnInterstitialAdShowed.SubscribeFunction(this, &Ad);
        EventBus::OnStageProgressBarFillValueAdded.SubscribeFunction(this, &Bar);
        EventBus::OnTattooPacksBarShowed.SubscribeFunction(this, &Packs);
        EventBus::OnNextStageLoaded.SubscribeFunction(this, &Next);
    }
    // The work place the stencil is laid over; none by default.
    virtual GameObject* WorkPlace() { return nullptr; }
    // The event slots live longer than the fixture, so a subscription left behind would call into
    // a destroyed object in a later test. Each function and context pair from SetUp is removed
    // again here.
    void TearDown() override {
        EventBus::OnTattooPackNumberGetted.UnsubscribeFunction(this, &Pack);
        EventBus::OnTattooNumberGetted.UnsubscribeFunction(this, &Tattoo);
        EventBus::OnSketchRemoved.UnsubscribeFunction(this, &Removed);
        EventBus::OnInterstitialAdShowed.UnsubscribeFunction(this, &Ad);
        EventBus::OnStageProgressBarFillValueAdded.UnsubscribeFunction(this, &Bar);
        EventBus::OnTattooPacksBarShowed.UnsubscribeFunction(this, &Packs);
        EventBus::OnNextStageLoaded.UnsubscribeFunction(this, &Next);
    }

    // The stage loader starts the stage; the pack bar confirms a tattoo once it is shown.
    void StartAndConfirm() {
        // The pack bar must have been asked for within 1.2 s. A failed ASSERT_EQ leaves just this
        // helper, without raising OnSketchApplyed, and the calling test runs on.
        stageObject->SetActive(true);
        h.RunSeconds(1.2);
        ASSERT_EQ(Count("packs shown"), 1u);
        EventBus::OnSketchApplyed.Raise();
    }
    void SwipeUp(float length) {
        h.Swipe({540, 700}, SwipeDirection::Up, length, 0.15);
        h.RunSeconds(0.2);
    }
    size_t Count(const std::string& what) const { return size_t(std::count(events.begin(), events.end(), what)); }
    GameObject* container() const { return sketch.stage->sketchContainer(); }

    // The context arrives as void* and must be cast back to the very type it was subscribed as:
    // SetUp passes a SketchStageTest*, also when the object is a derived fixture.
    static SketchStageTest* S(void* c) { return static_cast<SketchStageTest*>(c); }
    static int Pack(void* c) { return S(c)->pack; }
    static int Tattoo(void* c) { return S(c)->tattoo; }
    static void Removed(void* c) { S(c)->events.push_back("removed"); }
    static void Packs(void* c) { S(c)->events.push_back("packs shown"); }
    static void Next(void* c) { S(c)->events.push_back("next stage"); }
    // Stores the time in tenths of a second, rounded by adding 0.5 before the cut to int: 4.27 s
    // gives 43.2 and is kept as 43.
    static void Ad(void* c, AdsInvokerCallingPoint p) {
        S(c)->events.push_back("ad " + std::string(EnumName(p)) + " at " +
                               std::to_string(static_cast<int>(engine::Time::time() * 10 + 0.5)));
    }
    static void Bar(void* c, float value, float) { S(c)->stageBar.push_back(value); }
};

// Follows one stencil from a swipe made too early to the end of the stage. The first swipe comes
// 1.0 s after the confirmation and must have no effect, even later on.
TEST_F(SketchStageTest, OnlyAnUpwardSwipeOfMoreThan250PixelsAfterTheHintLiftsTheStencilOnce) {
    StartAndConfirm();
    h.RunSeconds(1.0);
    SwipeUp(600);  // the stencil is still being laid on: not read at all
    h.RunSeconds(2.0);
    ASSERT_TRUE(h.LogContains("Stencil ready: swipe up to lift it"));
    EXPECT_EQ(Count("removed"), 0u);
    EXPECT_TRUE(container()->activeSelf());

    struct Miss {
        SwipeDirection dir;
        float length;
    };
    // The first three are long enough but point the wrong way; the last points up but is exactly
    // 250 long. As 250 fails here and 260 succeeds below, the limit itself does not lift the
    // stencil.
    for (const Miss& m : {Miss{SwipeDirection::Down, 600}, Miss{SwipeDirection::Left, 600}, Miss{SwipeDirection::Right, 600},
                          Miss{SwipeDirection::Up, 250}}) {
        h.Swipe({540, 900}, m.dir, m.length, 0.15);
        h.RunSeconds(0.2);
        EXPECT_EQ(Count("removed"), 0u) << int(m.dir) << " " << m.length;
    }
    SwipeUp(260);
    EXPECT_EQ(Count("removed"), 1u);
    EXPECT_TRUE(h.LogContains("Stencil removed"));
    // Rounded to tenths as in Ad, so the two numbers can be subtracted. It is read after SwipeUp
    // has let its 0.2 s pass, so the difference can fall somewhat below 17.
    const int liftedAt = static_cast<int>(engine::Time::time() * 10 + 0.5);
    SwipeUp(600);  // the hint is gone: no second lift
    h.RunSeconds(2.0);
    EXPECT_EQ(Count("removed"), 1u);
    EXPECT_FALSE(container()->activeSelf());
    EXPECT_FALSE(sketch.stage->hand()->activeSelf());
    EXPECT_EQ(stageBar, (std::vector<float>{0.5f, 0.5f})) << "the stage bar gets two halves";
    // The ad break follows 1.7 s after the lift (within the frames of the swipes around it); with
    // no ad to show, the stage ends at once.
    ASSERT_GE(events.size(), 2u);
    // The subtraction is unsigned, so the size check above must come first: with one entry the
    // index would wrap round to a huge number.
    const std::string ad = events[events.size() - 2];
    ASSERT_EQ(ad.rfind("ad After_Removal_Stencil at ", 0), 0u) << ad;
    EXPECT_NEAR(std::stoi(ad.substr(std::string("ad After_Removal_Stencil at ").size())) - liftedAt, 17, 5);
    EXPECT_EQ(events.back(), "next stage");
    EXPECT_EQ(std::count_if(events.begin(), events.end(), [](const std::string& e) { return e.rfind("ad ", 0) == 0; }), 1);
}

// Covers a tattoo that has a stencil; the next test covers one without. The picture must be there
// 0.5 s after the confirmation, before the stage reads swipes.
TEST_F(SketchStageTest, TheStencilSheetShowsTheConfirmedTattoosStencilOrGoesOnWithoutOne) {
    StartAndConfirm();
    h.RunSeconds(0.5);
    ASSERT_TRUE(h.LogContains("Stencil picture ready"));
    ASSERT_NE(sketch.stencil->_sheet->sprite, nullptr);
    EXPECT_FALSE(sketch.stencil->design().empty());
    EXPECT_TRUE(container()->activeSelf());
}

TEST_F(SketchStageTest, ATattooWithoutAStencilIsLoggedAndTheStageStillWaitsForTheSwipe) {
    tattoo = 77;
    StartAndConfirm();
    h.RunSeconds(3.2);
    EXPECT_TRUE(h.LogContains("Stencil missing: pack 1 tattoo 77 is not in the catalogue"));
    EXPECT_EQ(sketch.stencil->_sheet->sprite, nullptr);
    ASSERT_TRUE(h.LogContains("Stencil ready: swipe up to lift it"));
    SwipeUp(400);
    EXPECT_EQ(Count("removed"), 1u);
}

// The same, with the salon's work place: the work model of the chosen area is made there from the
// confirmation, and the stencil is laid on it.
struct ModelTiming {
    const char* name;
    double modelLateBy;  // < 0: the model is asked for before the stencil is applied
    // GoogleTest finds this overload by argument-dependent lookup and prints the case's name in
    // its messages in place of the struct's raw bytes.
    friend void PrintTo(const ModelTiming& t, std::ostream* os) { *os << t.name; }
};

// Takes WithParamInterface and not TestWithParam, because SketchStageTest already derives from
// ::testing::Test and TestWithParam would bring in a second copy of that base.
struct SketchOnWorkModelTest : SketchStageTest, ::testing::WithParamInterface<ModelTiming> {
    int area = 4;  // a small patch, so that the stencil must shrink to fit it
    TattooAreaSelector* selector = nullptr;

    GameObject* WorkPlace() override {
        ContentTemplates::Register(TS_CONTENT_DIR);
        GameObject* place = GameObject::Create("TattooAreaSelector");
        place->transform()->SetPosition({0.4f, 0.85f, -0.3f});
        selector = place->AddComponent<TattooAreaSelector>();
        selector->_tattooAreaParent = place;
        EventBus::OnTattooAreaNumberGetted.SubscribeFunction(this, &Area);
        EventBus::OnVisitorSkinTypeNumberGetted.SubscribeFunction(this, &Girl);
        return place;
    }
    void TearDown() override {
        EventBus::OnTattooAreaNumberGetted.UnsubscribeFunction(this, &Area);
        EventBus::OnVisitorSkinTypeNumberGetted.UnsubscribeFunction(this, &Girl);
        SketchStageTest::TearDown();
    }
    // What the catalogue's confirmation asks of the work place.
    void ConfirmWorkModel() { EventBus::OnTattooNumberSetted.Raise(pack, tattoo, 1); }

    static int Area(void* c) { return static_cast<SketchOnWorkModelTest*>(c)->area; }
    static int Girl(void*) { return 1; }
};

TEST_P(SketchOnWorkModelTest, TheStencilLiesOnTheShownWorkModelAtTheLaidScaleOfTheTattoo) {
    const double modelLateBy = GetParam().modelLateBy;
    GameObject* place = selector->gameObject();
    // A negative value asks for the model first. Otherwise the request comes that many seconds
    // after OnSketchApplyed, so the stencil has to find its place on a model that arrives later.
    if (modelLateBy < 0) ConfirmWorkModel();
    StartAndConfirm();
    if (modelLateBy >= 0) {
        h.RunSeconds(modelLateBy);
        ConfirmWorkModel();
    }
    h.RunSeconds(3.2);
    ASSERT_TRUE(h.LogContains("Stencil ready: swipe up to lift it"));
    ASSERT_TRUE(h.LogContains("Stencil lies on the work model")) << ::testing::PrintToString(h.Logs());
    ASSERT_TRUE(container()->activeInHierarchy());

    engine::GameObject* model = nullptr;
    for (size_t i = 0; i < place->transform()->childCount(); ++i)
        if (GameObject* child = place->transform()->GetChild(i)->gameObject(); child->GetComponent<engine::PaintableTexture>())
            model = child;
    ASSERT_NE(model, nullptr) << "the work model was made";
    EXPECT_TRUE(model->activeInHierarchy()) << "the skin under the stencil is shown";
    const auto patch = ContentTemplates::PatchUnder(place->transform());
    ASSERT_TRUE(patch.has_value());

    const engine::SpriteRenderer* sheet = sketch.stencil->_sheet.get();
    ASSERT_NE(sheet, nullptr);
    ASSERT_NE(sheet->sprite, nullptr);
    const engine::Vector3 scale = sheet->transform()->lossyScale();
    // Pixels over pixels per unit, times the scale, give the world size: 200 pixels at 100 per
    // unit and a scale of 0.04 make 0.08. The absolute value keeps a mirrored sheet's size
    // positive.
    const float w = sheet->sprite->rect().width / sheet->sprite->pixelsPerUnit() * std::abs(scale.x);
    const float d = sheet->sprite->rect().height / sheet->sprite->pixelsPerUnit() * std::abs(scale.y);
    const engine::Vector3 at = sheet->transform()->position(), on = model->transform()->position();
    // The offset between the centres plus half the sheet must stay within half the patch, so that
    // no edge sticks out: on a patch 0.10 wide, a sheet 0.08 wide may be off centre by 0.01.
    EXPECT_LE(std::abs(at.x - on.x) + w / 2, patch->x / 2 + 1e-4f);
    EXPECT_LE(std::abs(at.z - on.z) + d / 2, patch->y / 2 + 1e-4f);
    EXPECT_GE(at.y, on.y) << "over the skin, not under it";
    EXPECT_LT(at.y - on.y, 0.01f) << "laid on the skin, not held above it";
    // The design is larger than this patch: shrunk by the tattoo's own fit, it fills the patch
    // less the margin along its longer side, as the contour will later.
    EXPECT_NEAR(std::max(w / patch->x, d / patch->y), 1 - 2 * TattooPatchFit::kMargin, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(ModelTiming, SketchOnWorkModelTest,
                         ::testing::Values(ModelTiming{"ModelReadyBeforeTheStencil", -1},
                                           ModelTiming{"ModelMadeAfterTheStencilShows", 1.0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
