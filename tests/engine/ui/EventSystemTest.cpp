/*
 * Sends simulated fingers at overlapping widgets and checks which one hears of them and in what
 * order. The fixture's Make adds a Recorder that appends "name:event" to one shared log, so the
 * sequence across several widgets can be compared as a single list. Buttons with click counters
 * stand in where the outcome matters more than the events. Gestures go through the harness, and
 * after a separate press, move or release the tests step once before they read the results.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/EventSystem.h"

using namespace engine;
using namespace engine::ui;

namespace {

// Records every pointer event it receives, with the positions it was told.
class Recorder : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler,
                 public IPointerExitHandler, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    std::vector<std::string>* log = nullptr;
    PointerEventData last;
    void Note(const char* what, PointerEventData& e) {
        // The event is copied, so a test can still read its positions after the handler has
        // returned.
        last = e;
        if (log) log->push_back(gameObject()->name() + ":" + what);
    }
    void OnPointerDown(PointerEventData& e) override { Note("down", e); }
    void OnPointerUp(PointerEventData& e) override { Note("up", e); }
    void OnPointerClick(PointerEventData& e) override { Note("click", e); }
    void OnPointerExit(PointerEventData& e) override { Note("exit", e); }
    void OnBeginDrag(PointerEventData& e) override { Note("begin", e); }
    void OnDrag(PointerEventData& e) override { Note("drag", e); }
    void OnEndDrag(PointerEventData& e) override { Note("end", e); }
};

// Takes presses and releases only, as a screen-wide drag area does.
class PressArea : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    // Unlike in Recorder, this is used without a null check, so it must be set before the first
    // press arrives.
    std::vector<std::string>* log = nullptr;
    void OnPointerDown(PointerEventData&) override { log->push_back(gameObject()->name() + ":down"); }
    void OnPointerUp(PointerEventData&) override { log->push_back(gameObject()->name() + ":up"); }
};

struct Pointer : ::testing::Test {
    uitest::UiScene s;
    std::vector<std::string> log;
    Recorder* Make(const std::string& name, Vector2 c, Vector2 size, GameObject* parent = nullptr) {
        Image* img = s.Widget(name, c, size, parent);
        auto* r = img->gameObject()->AddComponent<Recorder>();
        // Every recorder of a test writes to the fixture's log, which is what makes the order
        // between widgets visible.
        r->log = &log;
        return r;
    }
};

TEST_F(Pointer, ATapGoesToTheTopmostWidgetAsDownUpClickAndExit) {
    Make("back", {500, 500}, {400, 400});
    Make("front", {500, 500}, {100, 100});  // a later sibling draws on top
    s.h.Tap({500, 500});
    EXPECT_EQ(log, (std::vector<std::string>{"front:down", "front:up", "front:click", "front:exit"}));
    log.clear();
    // (350, 350) is inside the back widget, which spans 300 to 700, but outside the front one,
    // which spans 450 to 550.
    s.h.Tap({350, 350});
    EXPECT_EQ(log, (std::vector<std::string>{"back:down", "back:up", "back:click", "back:exit"}));
}

TEST_F(Pointer, AHigherSortingOrderCanvasTakesTheFingerFirst) {
    Make("low", {500, 500}, {100, 100});
    auto* top = GameObject::Create("Overlay");
    top->AddComponent<Canvas>()->sortingOrder = 5;
    Make("high", {500, 500}, {100, 100}, top);
    // The overlay was made later, but order decides, not creation.
    s.canvas->sortingOrder = 10;
    s.h.Tap({500, 500});
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "low:down");
}

TEST_F(Pointer, AReleaseOffThePressedWidgetIsNoClick) {
    int a = 0, b = 0;
    // This button spans x 450 to 550 and the next one 750 to 850, so a finger at x = 800 has left
    // the first and is over the second.
    s.Widget("a", {500, 500}, {100, 100})->gameObject()->AddComponent<Button>()->onClick.AddListener([&] { ++a; });
    s.Widget("b", {800, 500}, {100, 100})->gameObject()->AddComponent<Button>()->onClick.AddListener([&] { ++b; });
    s.h.Press({500, 500});
    s.h.Step();
    s.h.Move({800, 500});
    s.h.Step();
    s.h.Release({800, 500});
    s.h.Step();
    EXPECT_EQ(a + b, 0);
    // Sliding off and back on before the release still clicks.
    s.h.Press({500, 500});
    s.h.Step();
    s.h.Move({800, 500});
    s.h.Step();
    // The finger goes straight from b back to a with the release, with no move in between; the
    // release position decides the click.
    s.h.Release({500, 500});
    s.h.Step();
    EXPECT_EQ(a, 1);
}

TEST_F(Pointer, MovingOffAPressedWidgetSendsItExit) {
    Make("button", {500, 500}, {100, 100});
    s.h.Press({500, 500});
    s.h.Step();
    s.h.Move({505, 500});  // below the drag threshold: nothing new
    s.h.Step();
    EXPECT_EQ(log, std::vector<std::string>{"button:down"});
    // The recorder also takes drags. With the threshold at 1000, the 300 px move below starts
    // none, so the exit comes from leaving the widget alone.
    EventSystem::SetDragThreshold(1000);
    s.h.Move({800, 500});
    s.h.Step();
    EXPECT_EQ(log.back(), "button:exit");
    s.h.Release({800, 500});
    s.h.Step();
    // The release still reaches the pressed widget as an up, but there is no click and no second
    // exit.
    EXPECT_EQ(log, (std::vector<std::string>{"button:down", "button:exit", "button:up"}));
}

// Four ways to take a widget out of the hit test are tried in turn: image disabled, raycastTarget
// off, a CanvasGroup that does not block, and the object inactive. Each time the larger widget
// below must get the tap. The log is cleared between taps so that its front entry belongs to the
// latest one.
TEST_F(Pointer, DisabledTransparentAndBlockedWidgetsTakeNothing) {
    Make("under", {500, 500}, {300, 300});
    Recorder* hidden = Make("hidden", {500, 500}, {100, 100});
    hidden->GetComponent<Image>()->SetEnabled(false);
    s.h.Tap({500, 500});
    EXPECT_EQ(log.front(), "under:down");

    log.clear();
    hidden->GetComponent<Image>()->SetEnabled(true);
    hidden->GetComponent<Image>()->raycastTarget = false;
    s.h.Tap({500, 500});
    EXPECT_EQ(log.front(), "under:down");

    log.clear();
    // Switched back on so that the CanvasGroup is the one remaining reason for the tap to pass
    // through.
    hidden->GetComponent<Image>()->raycastTarget = true;
    hidden->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    s.h.Tap({500, 500});
    EXPECT_EQ(log.front(), "under:down");

    log.clear();
    hidden->gameObject()->SetActive(false);
    s.h.Tap({500, 500});
    EXPECT_EQ(log.front(), "under:down");
}

TEST_F(Pointer, ANonInteractableButtonBlocksButDoesNotClick) {
    int behind = 0, clicks = 0;
    s.Widget("behind", {500, 500}, {300, 300})->gameObject()->AddComponent<Button>()->onClick.AddListener([&] {
        ++behind;
    });
    Image* img = s.Widget("button", {500, 500}, {100, 100});
    auto* b = img->gameObject()->AddComponent<Button>();
    b->onClick.AddListener([&] { ++clicks; });
    // Not interactable differs from not being hit: the button still takes the tap, so the larger
    // button behind it counts nothing.
    b->SetInteractable(false);
    s.h.Tap({500, 500});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(behind, 0);
    // The button's own flag is restored first, which leaves the group's flag as the sole cause of
    // the next refusal.
    b->SetInteractable(true);
    img->gameObject()->AddComponent<CanvasGroup>()->interactable = false;
    s.h.Tap({500, 500});
    EXPECT_EQ(clicks, 0);
    img->gameObject()->GetComponent<CanvasGroup>()->interactable = true;
    s.h.Tap({500, 500});
    EXPECT_EQ(clicks, 1);
}

// The delta runs from the previous position, even if that move was too small to start a drag: from
// (405, 400) to (450, 420) it is (45, 20), while pressPosition stays at (400, 400). The move that
// crosses the threshold reports begin and drag in the same step. At the release, up and click come
// before end, and exit comes last.
TEST_F(Pointer, DragsReportPressCurrentPositionAndDelta) {
    Recorder* r = Make("area", {500, 500}, {600, 600});
    s.h.Press({400, 400});
    s.h.Step();
    s.h.Move({405, 400});  // under the threshold: no drag yet
    s.h.Step();
    EXPECT_EQ(log.back(), "area:down");
    s.h.Move({450, 420});
    s.h.Step();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[log.size() - 2], "area:begin");
    EXPECT_EQ(log.back(), "area:drag");
    EXPECT_EQ(r->last.pressPosition, Vector2(400, 400));
    EXPECT_EQ(r->last.position, Vector2(450, 420));
    EXPECT_EQ(r->last.delta, Vector2(45, 20));
    s.h.Move({460, 430});
    s.h.Step();
    EXPECT_EQ(r->last.delta, Vector2(10, 10));
    s.h.Release({460, 430});
    s.h.Step();
    // The press and release were on the same widget, which is also the dragged one: a click.
    EXPECT_EQ(log, (std::vector<std::string>{"area:down", "area:begin", "area:drag", "area:drag", "area:up",
                                             "area:click", "area:end", "area:exit"}));
}

// A finger held on an area that takes no drag slides over other widgets: only the pressed area
// hears of it, the widgets slid over neither come nor go, and the release still reaches the area.
TEST_F(Pointer, AFingerHeldOnAPressAreaIsHeardOnlyByTheArea) {
    // The area spans 0 to 1000 both ways and lies under both widgets, so the press at (400, 500)
    // starts on it and each later point is still inside it.
    s.Widget("area", {500, 500}, {1000, 1000})->gameObject()->AddComponent<PressArea>()->log = &log;
    Make("button", {800, 500}, {100, 100});  // drawn over the area
    int clicks = 0;
    s.Widget("ok", {200, 500}, {100, 100})->gameObject()->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    s.h.Press({400, 500});
    s.h.Step();
    // The path passes over the recorder at x = 800, back over bare area at 600, and ends on the ok
    // button at 200.
    for (Vector2 p : {Vector2{800, 500}, Vector2{600, 500}, Vector2{200, 500}}) {
        s.h.Move(p);
        s.h.Step();
    }
    s.h.Release({200, 500});
    s.h.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"area:down", "area:up"}));
    EXPECT_EQ(clicks, 0) << "a release over a button the press did not start on is no tap";
    s.h.Tap({200, 500});
    EXPECT_EQ(clicks, 1);
}

TEST_F(Pointer, ADragTakenByAParentCancelsTheChildsClick) {
    Recorder* list = Make("list", {500, 500}, {600, 600});
    int clicks = 0;
    Image* item = s.Widget("item", {100, 100}, {200, 100}, list->gameObject());  // at (300, 300) on screen
    item->gameObject()->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    // The press lands on the item, whose button takes no drag, so the gesture goes up to the list,
    // and its recorder logs the begin.
    s.h.Drag({300, 300}, {300, 400}, 0.1);
    EXPECT_EQ(clicks, 0);
    EXPECT_NE(std::find(log.begin(), log.end(), "list:begin"), log.end());
    // A plain tap at the same point still clicks, so the drag has left nothing behind that stops
    // the button.
    s.h.Tap({300, 300});
    EXPECT_EQ(clicks, 1);
}

TEST_F(Pointer, TapByReferenceReachesTheWidgetOrSaysWhatCoversIt) {
    int clicks = 0;
    Image* img = s.Widget("ok", {700, 300}, {200, 100});
    auto* b = img->gameObject()->AddComponent<Button>();
    b->onClick.AddListener([&] { ++clicks; });
    EXPECT_TRUE(EventSystem::Tap(b->gameObject()->GetComponent<RectTransform>()));
    s.h.Step();
    EXPECT_EQ(clicks, 1);
    // The cover spans x 500 to 900 and the button 600 to 800, so the button is wholly hidden. The
    // tap returns false, names the covering widget in the log and clicks nothing.
    s.Widget("cover", {700, 300}, {400, 400});
    EXPECT_FALSE(EventSystem::Tap(img->rectTransform()));
    EXPECT_TRUE(s.h.LogContains("\"cover\" lies on top"));
    EXPECT_FALSE(EventSystem::Tap(nullptr));
    s.h.Step();
    EXPECT_EQ(clicks, 1);
}

TEST_F(Pointer, AWidgetDestroyedByItsOwnHandlerEndsTheGestureQuietly) {
    Image* img = s.Widget("once", {500, 500}, {100, 100});
    auto* b = img->gameObject()->AddComponent<Button>();
    GameObject* go = img->gameObject();
    // The object is destroyed from inside its own click, while the tap that caused it is still
    // being handled.
    b->onClick.AddListener([go] { Object::Destroy(go); });
    s.h.Tap({500, 500});
    // The second tap falls where the widget used to be and must find nothing there.
    s.h.Tap({500, 500});
    EXPECT_EQ(EventSystem::RaycastTop({500, 500}), nullptr);
}

}  // namespace
