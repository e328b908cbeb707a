/*
 * Checks panels and overlays over time: popups with an entrance and a closing animation, a full
 * panel that fades, short messages that share a limited set of objects, and a loading overlay that
 * hides an action. Panels report the start and the end of a close through callbacks, and input
 * stays off while they animate. Popups run on unscaled time while the big panel follows the game
 * clock. The tests step the harness to moments just before and after each duration, so a changed
 * duration needs changed waits.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/library/ui/BigPanel.h"
#include "game/library/ui/PopupPanel.h"
#include "game/library/ui/UILoaderBetween.h"
#include "game/library/ui/UIPopUps.h"
#include "game/library/ui/UIPopupMessage.h"
#include "game/library/ui/UIShowHideElement.h"

using namespace ZelkoTools;
using engine::GameObject;
using engine::Ref;
using engine::Vector3;
namespace ui = engine::ui;

namespace {

// Plain pointers to objects that the engine owns. They dangle once the popup deletes itself, and
// background and box stay null when the popup is built without them.
struct PopupParts {
    PopupPanel* popup;
    ui::CanvasGroup* content;
    ui::Image* background;
    ui::Button* closeButton;
    ui::RectTransform* box;
};

// A popup as designers lay it out: background, content group with the box and a close button.
PopupParts MakePopup(bool withBox = true, bool withBackground = true) {
    // The builder leaves the popup inactive with its references already assigned, so Show has to
    // do the activation.
    GameObject* root = GameObject::Create("Popup");
    root->AddComponent<ui::RectTransform>();
    auto* popup = root->AddComponent<PopupPanel>();
    PopupParts p{popup, nullptr, nullptr, nullptr, nullptr};
    if (withBackground) {
        GameObject* bg = GameObject::Create("Background", root);
        bg->AddComponent<ui::RectTransform>();
        p.background = bg->AddComponent<ui::Image>();
        popup->Background = p.background;
    }
    GameObject* content = GameObject::Create("Content", root);
    content->AddComponent<ui::RectTransform>();
    p.content = content->AddComponent<ui::CanvasGroup>();
    popup->InnerCGroup = p.content;
    if (withBox) {
        // The box is the transform of the content group itself, so scaling it also scales the
        // close button inside.
        p.box = content->GetComponent<ui::RectTransform>();
        popup->ScalableRect = p.box;
    }
    // The button sits under the content group, so turning off the group's input blocks its clicks
    // as well.
    GameObject* close = GameObject::Create("Close", content);
    close->AddComponent<ui::RectTransform>();
    close->AddComponent<ui::Image>();
    p.closeButton = close->AddComponent<ui::Button>();
    popup->CloseButton = p.closeButton;
    root->SetActive(false);
    return p;
}

// Records both ends of a close, so a test can tell a close that was ignored from one that is still
// running.
struct CloseLog {
    int starts = 0;
    std::vector<bool> finishes;  // the delete flag of each finish
};

// The callbacks keep a reference to the log, so the log must outlive any close the panel can still
// report.
void Watch(Panel* panel, CloseLog& log) {
    panel->InitCloseCallbacksInUIManager([&log](IPanel*) { ++log.starts; },
                                         [&log](IPanel*, bool del) { log.finishes.push_back(del); });
}

}  // namespace

TEST(PopupPanel, CloseDuringTheEntranceIsIgnoredAndInputStaysOffUntilThePunchEnds) {
    engine::testing::Harness h;
    PopupParts p = MakePopup();
    CloseLog log;
    Watch(p.popup, log);
    engine::Time::SetTimeScale(0);  // a paused game still animates its popups

    p.popup->Show();
    EXPECT_TRUE(p.popup->gameObject()->activeSelf());
    EXPECT_FALSE(p.content->interactable);
    EXPECT_FLOAT_EQ(p.background->color().a, 0);
    h.RunSeconds(0.25);
    // This is half way through the 0.5 s entrance. The request is dropped and not queued: the
    // popup is still open and takes input after the punch.
    p.popup->Close();
    p.closeButton->Click();  // input is off: the close button does nothing either
    EXPECT_FALSE(p.popup->IsClosing());
    EXPECT_EQ(log.starts, 0);

    h.RunSeconds(0.3);  // the 0.5 s punch has ended
    EXPECT_FLOAT_EQ(p.background->color().a, 0.82f);
    EXPECT_TRUE(p.content->interactable);
    EXPECT_FALSE(p.popup->IsShowingAnim);
    EXPECT_EQ(p.box->localScale(), Vector3::one());

    // The reference turns false when the object is deleted, which makes it usable for the last
    // check, where the plain pointers no longer are.
    Ref<GameObject> go = p.popup->gameObject();
    p.closeButton->Click();
    EXPECT_TRUE(p.popup->IsClosing());
    EXPECT_FALSE(p.content->interactable);
    EXPECT_EQ(log.starts, 1);
    p.popup->Show();  // ignored while closing
    // At 0.45 s the box has already shrunk to nothing, but the finish is tied to the longer fade
    // and arrives by 0.65 s.
    h.RunSeconds(0.45);
    EXPECT_NEAR(p.box->localScale().x, 0, 1e-4f);
    EXPECT_TRUE(log.finishes.empty());  // the close ends with the 0.6 s fade
    h.RunSeconds(0.2);
    EXPECT_EQ(log.finishes, std::vector<bool>{true});
    EXPECT_FALSE(go);  // deleted on close
    // The time scale is global and must be restored; failed EXPECT checks do not leave the test
    // early, so this line is still reached.
    engine::Time::SetTimeScale(1);
}

TEST(PopupPanel, KeptPopupsAreDeactivatedAndPopupsWithoutPartsStillFinish) {
    engine::testing::Harness h;
    struct Case {
        bool box, background;
        double showSeconds;
    };
    // The entrance must last 0.5 s even when the box or the background is absent, otherwise the
    // showing flag would clear too soon or never. It is sampled at 0.45 s and 0.55 s.
    for (Case c : {Case{true, true, 0.5}, Case{false, true, 0.5}, Case{true, false, 0.5}}) {
        PopupParts p = MakePopup(c.box, c.background);
        // Keeping the popup makes the finish report false and leaves the pointers valid for the
        // checks after the close.
        p.popup->DeleteOnClose = false;
        CloseLog log;
        Watch(p.popup, log);
        p.popup->Show();
        h.RunSeconds(c.showSeconds - 0.05);
        EXPECT_TRUE(p.popup->IsShowingAnim) << c.box << c.background;
        h.RunSeconds(0.1);
        EXPECT_FALSE(p.popup->IsShowingAnim) << c.box << c.background;
        p.popup->Close();
        // Covers the 0.6 s closing fade with some margin.
        h.RunSeconds(0.7);
        EXPECT_EQ(log.finishes, std::vector<bool>{false}) << c.box << c.background;
        EXPECT_FALSE(p.popup->gameObject()->activeSelf());
        EXPECT_FALSE(p.popup->IsShowing());
    }
}

TEST(BigPanel, FadesOnTheGameClockAndStaysActiveAfterClosing) {
    engine::testing::Harness h;
    GameObject* root = GameObject::Create("Big");
    root->AddComponent<ui::RectTransform>();
    auto* group = root->AddComponent<ui::CanvasGroup>();
    auto* panel = root->AddComponent<BigPanel>();
    panel->CGroup = group;
    CloseLog log;
    Watch(panel, log);

    panel->Show();
    EXPECT_FALSE(group->interactable);
    h.RunSeconds(0.2);
    // An ease-out quadratic gives 1 - (1 - 0.5)² = 0.75 at half time, where a linear fade would
    // give 0.5.
    EXPECT_NEAR(group->alpha(), 0.75f, 0.1f);  // default ease, half way
    h.RunSeconds(0.25);
    EXPECT_FLOAT_EQ(group->alpha(), 1);
    EXPECT_TRUE(group->interactable);

    panel->Close();
    EXPECT_EQ(log.starts, 1);
    // The pause comes right after Close, before any frame of the fade, so the alpha has to stay at
    // exactly 1 for the whole second.
    engine::Time::SetTimeScale(0);
    h.RunSeconds(1);
    EXPECT_FLOAT_EQ(group->alpha(), 1);  // paused with the game
    engine::Time::SetTimeScale(1);
    // The fade starts from the beginning once the clock runs again, so its full length is needed
    // here.
    h.RunSeconds(0.45);
    EXPECT_FLOAT_EQ(group->alpha(), 0);
    EXPECT_EQ(log.finishes, std::vector<bool>{false});
    // Unlike a popup that is kept, the closed panel stays active and is merely transparent.
    EXPECT_TRUE(root->activeSelf());
}

namespace {
const char* kMessageKey = "test/InfoMessage";

// Builds a message whose hidden place is 200 units below its shown one. It must be registered
// before a test shows or instantiates a message, since the key alone has nothing to load.
void RegisterMessageTemplate() {
    engine::Assets::RegisterTemplate(kMessageKey, [](GameObject& root) {
        auto* rt = root.AddComponent<ui::RectTransform>();
        (void)rt;
        auto* text = root.AddComponent<ui::Text>();
        auto* she = root.AddComponent<UIShowHideElement>();
        she->bMove = true;
        she->HiddenPosition = {0, -200};
        she->ShownPosition = {0, 0};
        auto* msg = root.AddComponent<UIPopupMessage>();
        msg->Description = text;
        msg->SHE = she;
    });
}
}  // namespace

TEST(UIPopUps, AFourthMessageReusesTheOldestAndRestartsItsCountdown) {
    engine::testing::Harness h;
    RegisterMessageTemplate();
    GameObject* host = GameObject::Create("PopUps");
    host->AddComponent<ui::RectTransform>();
    auto* popups = host->AddComponent<UIPopUps>();
    popups->InfoPanelRef = kMessageKey;

    popups->ShowInfoPanel("SID_A", 2);
    // These frames let the first message finish loading, so that it is certain to be the oldest in
    // the list.
    h.Step(2);
    popups->ShowInfoPanel("SID_B", 2);
    popups->ShowInfoPanel("SID_C", 2);
    h.Step(2);
    ASSERT_EQ(popups->InfoPanels.size(), 3u);
    Ref<UIPopupMessage> oldest = popups->InfoPanels.front();
    EXPECT_EQ(oldest->Description->text(), "SID_A");  // no locale: the sid itself

    h.RunSeconds(1.5);
    // All three messages are still on screen after 1.5 s, so the oldest one is taken over: it
    // moves to the back of the list and no fourth object appears.
    popups->ShowInfoPanel("SID_D", 2);
    EXPECT_EQ(popups->InfoPanels.size(), 3u);
    EXPECT_EQ(popups->InfoPanels.back(), oldest);
    EXPECT_EQ(oldest->Description->text(), "SID_D");
    // With three siblings the highest index is 2, which is drawn last and so on top.
    EXPECT_EQ(oldest->gameObject()->GetSiblingIndex(), 2);  // brought to the front
    EXPECT_EQ(host->transform()->childCount(), 3u);

    h.RunSeconds(1.0);  // the others' 2 s are up; the reused one has 1 s left
    h.RunSeconds(0.4);  // and their 0.3 s slide out is done
    int active = 0;
    // Counted from the first message, this is about 2.9 s. The other two expired at 2 s and slid
    // out by 2.3 s, while the reused one restarted at 1.5 s and lasts until 3.5 s.
    for (auto& m : popups->InfoPanels) active += m->gameObject()->activeSelf();
    EXPECT_EQ(active, 1);
    EXPECT_TRUE(oldest->gameObject()->activeSelf());
    // Reaches about 3.9 s, past the reused message's end at 3.5 s and its 0.3 s slide.
    h.RunSeconds(1.0);
    EXPECT_FALSE(oldest->gameObject()->activeSelf());
}

TEST(UIPopUps, RequestsWhileLoadingDoNotMakeMoreThanThreeMessages) {
    engine::testing::Harness h;
    RegisterMessageTemplate();
    GameObject* host = GameObject::Create("PopUps");
    host->AddComponent<ui::RectTransform>();
    auto* popups = host->AddComponent<UIPopUps>();
    popups->InfoPanelRef = kMessageKey;
    // No frame runs between these calls, so all five arrive before a message has loaded. Loads
    // under way must count towards the limit of three, and the surplus requests replace the texts
    // of earlier ones.
    for (const char* sid : {"SID_1", "SID_2", "SID_3", "SID_4", "SID_5"}) popups->ShowInfoPanel(sid, 1);
    h.Step(3);
    ASSERT_EQ(popups->InfoPanels.size(), 3u);
    EXPECT_EQ(popups->InfoPanels.front()->Description->text(), "SID_5");  // the latest text won the first slot
}

TEST(UIPopupMessage, ANonPositiveDelayHidesAtOnce) {
    engine::testing::Harness h;
    RegisterMessageTemplate();
    GameObject* go = engine::GameObject::Instantiate(engine::Assets::GetTemplate(kMessageKey));
    auto* msg = go->GetComponent<UIPopupMessage>();
    msg->Show("SID_X", 0);
    // A delay of 0 skips the waiting time but not the 0.3 s slide, so the object turns inactive
    // only after that.
    h.RunSeconds(0.35);
    EXPECT_FALSE(go->activeSelf());
    EXPECT_EQ(go->GetComponent<ui::RectTransform>()->anchoredPosition(), (engine::Vector2{0, -200}));
}

TEST(UILoaderBetween, WithoutAnOverlayTheCallbacksStillRun) {
    engine::testing::Harness h;
    int calls = 0;
    // No frame is stepped in this test, so the callbacks must run inside the calls themselves. A
    // caller waiting for its callback would otherwise hang when the scene has no overlay.
    UILoaderBetween::Show([&] { ++calls; });
    UILoaderBetween::Hide([&] { ++calls; });
    UILoaderBetween::ShowHide([&] { ++calls; });
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(h.LogCount("Unable to find UILoaderBetween object on the scene!"), 3u);
}

TEST(UILoaderBetween, ShowHideRunsTheActionBehindTheFullOverlay) {
    engine::testing::Harness h;
    GameObject* canvas = GameObject::Create("Canvas");
    GameObject* overlay = GameObject::Create("Overlay", canvas);
    auto* group = overlay->AddComponent<ui::CanvasGroup>();
    group->SetAlpha(0);
    overlay->AddComponent<UILoaderBetween>();
    GameObject::Create("Later", canvas);
    overlay->SetActive(false);  // found even when inactive

    // -1 is not a possible alpha, so a negative value later means that the action has not run yet.
    float alphaAtAction = -1;
    UILoaderBetween::ShowHide([&] { alphaAtAction = group->alpha(); });
    EXPECT_TRUE(overlay->activeSelf());
    h.RunSeconds(0.4);
    EXPECT_LT(alphaAtAction, 0);
    // By 0.6 s the overlay is opaque and the action has run. The value was captured inside the
    // action, so it proves that the overlay was full at that very moment.
    h.RunSeconds(0.2);
    EXPECT_FLOAT_EQ(alphaAtAction, 1);
    // The second half fades the overlay out and deactivates it, so that it no longer covers the
    // screen.
    h.RunSeconds(0.6);
    EXPECT_FLOAT_EQ(group->alpha(), 0);
    EXPECT_FALSE(overlay->activeSelf());
}
