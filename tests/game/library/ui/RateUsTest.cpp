/*
 * Checks when the rating panel is offered and what each answer leads to. The controller loads the
 * panel from a template, stores the answer and its time, and on later requests decides from them
 * whether to show it again: yes ends the requests, while a refusal or a plain close delays the
 * next one by three days. A yes also asks the platform's store review, first with a request and
 * then with a launch. Time is moved by setting the wall clock, and animations by running the
 * harness.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/WallClock.h"
#include "engine/platform/StoreReview.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/library/foundation/Persistence.h"
#include "game/library/ui/RateUsController.h"
#include "game/library/ui/UIRateUs.h"

using namespace ZelkoTools;
using engine::GameObject;
using engine::PlayerPrefs;
using engine::StoreReview;
using engine::WallClock;
namespace ui = engine::ui;
using namespace std::chrono_literals;

namespace {
const char* kRateUsKey = "test/RateUs";

// Builds a button with its own transform and image under the given parent.
ui::Button* AddButton(const char* name, GameObject* parent) {
    GameObject* go = GameObject::Create(name, parent);
    go->AddComponent<ui::RectTransform>();
    go->AddComponent<ui::Image>();
    return go->AddComponent<ui::Button>();
}

// Puts the controller and the panels it loads under the same canvas, starting from a fixed UTC
// time.
class RateUsTest : public ::testing::Test {
protected:
    engine::testing::Harness h;
    RateUsController* controller = nullptr;
    WallClock::TimePoint base = *WallClock::Parse("2026-12-21T10:00:00Z");

    void SetUp() override {
        WallClock::Set(base);
        // The template wires up all the references the panel needs, so a loaded copy can animate
        // and take answers without a scene.
        engine::Assets::RegisterTemplate(kRateUsKey, [](GameObject& root) {
            root.AddComponent<ui::RectTransform>();
            auto* panel = root.AddComponent<UIRateUs>();
            GameObject* bg = GameObject::Create("Background", &root);
            panel->Background = bg->AddComponent<ui::Image>();
            GameObject* content = GameObject::Create("Content", &root);
            panel->ScalableRect = content->AddComponent<ui::RectTransform>();
            panel->InnerCGroup = content->AddComponent<ui::CanvasGroup>();
            panel->YesButton = AddButton("Yes", content);
            panel->NoButton = AddButton("No", content);
            panel->CloseButton = AddButton("Close", content);
        });
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<ui::RectTransform>();
        GameObject* go = GameObject::Create("RateUs", canvas);
        controller = go->AddComponent<RateUsController>();
        controller->UIInfoPanelRef = kRateUsKey;
        controller->RateUsPanelParent = canvas->transform();
    }
    // The clock is global, so the fixed time must not reach the next test.
    void TearDown() override { WallClock::Reset(); }

    // Asks, lets the popup finish its entrance, and answers whether it is up.
    UIRateUs* Ask() {
        // Forgets the panel of an earlier call, so that the result can come only from this
        // request. The panel itself is not closed by this.
        controller->UIRateUsInstance.reset();
        controller->ShowRateUs(0, false, 0);
        h.RunSeconds(0.6);
        UIRateUs* p = controller->UIRateUsInstance.get();
        // A panel that is hidden or already closing counts as not shown, just like none at all.
        return p && p->IsShowing() && !p->IsClosing() ? p : nullptr;
    }
    // The button is chosen by a pointer to member, which lets the refusal table name No or Close.
    // The wait lets the panel finish closing and be deleted, so p must not be used afterwards.
    void Answer(UIRateUs* p, engine::Ref<ui::Button> UIRateUs::*button) {
        (p->*button)->Click();
        h.RunSeconds(0.7);
    }
};
}  // namespace

TEST_F(RateUsTest, ARefusalComesBackOnlyAfterThreeDaysOfUtcTime) {
    struct Case {
        engine::Ref<ui::Button> UIRateUs::*refusal;
        std::chrono::minutes later;
        bool shown;
    };
    // The limit is inclusive: one minute short of 72 h is too early, exactly 72 h is enough.
    // Closing the panel follows the same rule as pressing No.
    const Case cases[] = {
        {&UIRateUs::NoButton, 48h, false},
        {&UIRateUs::NoButton, 72h - 1min, false},
        {&UIRateUs::NoButton, 72h, true},
        {&UIRateUs::CloseButton, 48h, false},
        {&UIRateUs::CloseButton, 72h + 1h, true},
    };
    for (const Case& c : cases) {
        // Removes the answer of the previous case, so that each case starts as a player who was
        // never asked.
        PlayerPrefs::DeleteAll();
        WallClock::Set(base);
        UIRateUs* p = Ask();
        ASSERT_TRUE(p);  // never answered: shown at once
        // Taken before the answer, because p dangles once the panel has been deleted.
        engine::Ref<GameObject> panel = p->gameObject();
        Answer(p, c.refusal);
        EXPECT_FALSE(panel);  // closed and deleted
        // Both ways of refusing are stored as the same value, -1.
        EXPECT_EQ(controller->GetRateUsResult(), -1);
        WallClock::Set(base + c.later);
        EXPECT_EQ(Ask() != nullptr, c.shown) << std::chrono::duration_cast<std::chrono::minutes>(c.later).count();
        if (UIRateUs* again = controller->UIRateUsInstance.get()) {
            // A panel shown again is still open here and has to be closed before the next case
            // makes its own.
            again->Toggle(false, nullptr, nullptr, nullptr);
            h.RunSeconds(0.7);
        }
    }
    // The history covers all five cases, so no refusal has led to a review request.
    EXPECT_TRUE(StoreReview::History().empty());
}

TEST_F(RateUsTest, YesIsRememberedForGoodAndOpensTheStoreReview) {
    UIRateUs* p = Ask();
    ASSERT_TRUE(p);
    Answer(p, &UIRateUs::YesButton);
    // The request and the launch follow each other over several frames.
    h.Step(5);
    ASSERT_EQ(StoreReview::History().size(), 2u);
    EXPECT_FALSE(StoreReview::History()[0].launch);
    EXPECT_TRUE(StoreReview::History()[1].launch);
    EXPECT_EQ(StoreReview::History()[1].result, engine::ReviewErrorCode::NoError);

    // Stored obscured, never as plain text.
    EXPECT_TRUE(PlayerPrefs::HasKey("RateUsResult_cr"));
    EXPECT_FALSE(PlayerPrefs::HasKey("RateUsResult"));
    // The value is read by its plain name; the suffix on the stored key is added by the
    // persistence code.
    EXPECT_EQ(Persistence::GetEncrypted<int>("RateUsResult", 0), 1);
    // A year is far beyond the refusal delay, so it is the stored 1 that keeps the panel away.
    WallClock::Set(base + 24h * 365);
    EXPECT_EQ(Ask(), nullptr);
}

TEST_F(RateUsTest, AReviewServiceFailureIsLoggedWithItsCode) {
    // The two steps can fail separately: the first run fails at the request, the second passes the
    // request and fails at the launch. Each must log its own code.
    StoreReview::Settings s;
    s.requestError = engine::ReviewErrorCode::ServiceUnavailable;
    StoreReview::Configure(s);
    controller->PlatformNativeRateUs();
    h.Step(3);
    EXPECT_TRUE(h.LogContains(StoreReview::ToString(engine::ReviewErrorCode::ServiceUnavailable)));
    s.requestError = engine::ReviewErrorCode::NoError;
    s.launchError = engine::ReviewErrorCode::InternalError;
    StoreReview::Configure(s);
    controller->PlatformNativeRateUs();
    h.Step(3);
    EXPECT_TRUE(h.LogContains(StoreReview::ToString(engine::ReviewErrorCode::InternalError)));
}

TEST_F(RateUsTest, AStoredTimeThatIsNotADateLetsThePanelShow) {
    // The stored refusal makes the delay apply at all; without it the panel would be shown as
    // never answered, and the unreadable time would not be tested.
    Persistence::SaveEncrypted<int>("RateUsResult", -1);
    Persistence::SaveEncrypted<std::string>("RateUsLastShow", "not a date");
    EXPECT_TRUE(controller->IsRateUsDelayElapsed());
    EXPECT_NE(Ask(), nullptr);
}

TEST_F(RateUsTest, AFailedLoadShowsNothingAndASecondRequestMakesNoSecondPanel) {
    controller->UIInfoPanelRef = "test/NoSuchPanel";
    // The failed load must also leave the controller ready for another request, because the same
    // controller is used again below.
    EXPECT_EQ(Ask(), nullptr);
    controller->UIInfoPanelRef = kRateUsKey;
    controller->ShowRateUs(0, false, 0);
    // Comes in the same frame, while the first panel is still loading, so a check for an existing
    // panel alone would not stop it.
    controller->ShowRateUs(0, false, 0);
    h.RunSeconds(0.6);
    EXPECT_EQ(controller->RateUsPanelParent->childCount(), 2u);  // the controller and one panel
}
