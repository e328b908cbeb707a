/*
 * Exercises the widgets and the event type they notify through: sliders, toggles, scrollbars,
 * scroll views, canvas groups and tweens. Most tests build a small scene, attach a listener that
 * records values, then set a value in code or move a simulated finger. They compare both the
 * notices sent and the rectangles drawn, as a widget has to keep the two in step. The scroll tests
 * share a fixture with a wide content strip behind a narrower viewport, and their expected numbers
 * all come from its sizes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "UiFixture.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GradientTint.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiTweens.h"

using namespace engine;
using namespace engine::ui;

namespace {

// Gives the event tests a listener bound to a member function of a component, which can be
// destroyed while it is still registered.
struct Counter : Component {
    int hits = 0;
    void Hit() { ++hits; }
};

TEST(UiEvent, ListenersAreAddedAndRemovedOneByOneOrAll) {
    engine::testing::Harness h;
    UiEvent<> e;
    int a = 0, b = 0;
    int ida = e.AddListener([&] { ++a; });
    e.AddListener([&] { ++b; });
    auto* c = GameObject::Create("c")->AddComponent<Counter>();
    e.AddListener<&Counter::Hit>(c);
    e.AddListener<&Counter::Hit>(c);
    e.Invoke();
    // One each from the two lambdas and two from the component, since adding the same method twice
    // registers it twice.
    EXPECT_EQ(a + b + c->hits, 4);
    e.RemoveListener(ida);
    e.RemoveListener(ida);   // already gone: nothing happens
    e.RemoveListener(9999);  // never there
    // The next dispatch therefore adds one hit instead of two, which takes the count from 2 to 3.
    e.RemoveListener<&Counter::Hit>(c);  // one of the two
    e.Invoke();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(c->hits, 3);
    Object::DestroyImmediate(c->gameObject());
    e.Invoke();  // a delegate on a destroyed object is skipped
    EXPECT_EQ(b, 3);
    e.RemoveAllListeners();
    e.Invoke();
    EXPECT_EQ(b, 3);
    EXPECT_EQ(e.listenerCount(), 0u);
}

TEST(UiEvent, ListenersRemovedOrAddedDuringDispatch) {
    UiEvent<int> e;
    std::vector<int> ran;
    int second = 0;
    // The ids are captured by reference because they are not known yet: first is assigned when
    // this call returns, and second further down. Both hold their final values by the time Invoke
    // runs the lambda.
    int first = e.AddListener([&](int) {
        ran.push_back(1);
        e.RemoveListener(first);   // itself
        e.RemoveListener(second);  // one that has not run yet: skipped now
        e.AddListener([&](int) { ran.push_back(4); });  // waits for the next dispatch
    });
    second = e.AddListener([&](int) { ran.push_back(2); });
    e.AddListener([&](int) { ran.push_back(3); });
    e.Invoke(0);
    EXPECT_EQ(ran, (std::vector<int>{1, 3}));
    ran.clear();
    e.Invoke(0);
    // The first two listeners are gone, and the one added during the first dispatch runs now,
    // after the older one.
    EXPECT_EQ(ran, (std::vector<int>{3, 4}));
}

TEST(Slider, ClampsRoundsAndNotifiesOnChange) {
    uitest::UiScene s;
    auto* slider = s.Widget("slider", {540, 500}, {800, 40})->gameObject()->AddComponent<Slider>();
    std::vector<float> seen;
    slider->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
    slider->SetRange(0, 10);
    // Clamped to 10, which is the first notice. The next two calls send none, 3.4 is rounded to 3
    // for the second notice, and 7 is set silently.
    slider->SetValue(12);
    slider->SetValue(10);  // no change: no notice
    slider->SetValue(NAN);
    slider->wholeNumbers = true;
    slider->SetValue(3.4f);
    slider->SetValueWithoutNotify(7);
    EXPECT_EQ(seen, (std::vector<float>{10, 3}));
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.7f);
    // Pressing on the track sets the value under the finger.
    s.h.Tap({140 + 600, 500});
    EXPECT_FLOAT_EQ(slider->value(), 8);
}

TEST(Slider, FillAndHandleFollowTheValue) {
    uitest::UiScene s;
    auto* slider = s.Widget("slider", {540, 500}, {800, 40})->gameObject()->AddComponent<Slider>();
    auto* fill = s.Rect("fill", {0, 0}, {0, 0}, slider->gameObject());
    // The fill has no size of its own, so its width comes from its anchors, which the slider
    // moves: 0.25 of 800 is 200.
    fill->SetAnchors({0, 0}, {1, 1});
    slider->fillRect = fill;
    slider->SetValue(0.25f);
    EXPECT_NEAR(fill->screenRect().width, 200, 1e-3f);
}

TEST(Toggle, AClickFlipsItAndShowsTheMark) {
    uitest::UiScene s;
    auto* t = s.Widget("toggle", {300, 300}, {100, 100})->gameObject()->AddComponent<Toggle>();
    Image* mark = s.Widget("mark", {50, 50}, {60, 60}, t->gameObject());
    // The mark lies right under the finger at the toggle's centre, so it is taken out of the hit
    // test to let the taps reach the toggle.
    mark->raycastTarget = false;
    t->graphic = mark;
    std::vector<bool> seen;
    t->onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
    s.h.Tap({300, 300});
    // The toggle starts out on, so the first tap turns it off and hides the mark.
    EXPECT_FALSE(t->isOn());
    EXPECT_FALSE(mark->enabled());
    s.h.Tap({300, 300});
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
    EXPECT_TRUE(mark->enabled());
}

TEST(Scrollbar, ValueAndSizePlaceTheHandle) {
    uitest::UiScene s;
    auto* bar = s.Widget("bar", {540, 100}, {1000, 20})->gameObject()->AddComponent<Scrollbar>();
    auto* handle = s.Rect("handle", {0, 0}, {0, 0}, bar->gameObject());
    handle->SetPivot({0.5f, 0.5f});
    bar->handleRect = handle;
    bar->SetSize(0.2f);
    bar->SetValue(0.5f);
    Rect r = handle->screenRect();
    EXPECT_NEAR(r.width, 200, 1e-3f);
    // The handle takes 0.2 of 1000, leaving 800 px of travel. Half of that puts its left edge at
    // 40 + 400 = 440 and its centre at 540.
    EXPECT_NEAR(r.center().x, 540, 1e-3f);
    bar->numberOfSteps = 3;
    bar->SetValue(0.7f);
    // Three steps allow 0, 0.5 and 1, and 0.7 is nearest to 0.5.
    EXPECT_FLOAT_EQ(bar->value(), 0.5f);
    bar->SetValue(-5);
    EXPECT_FLOAT_EQ(bar->value(), 0);
}

struct Scroll : ::testing::Test {
    uitest::UiScene s;
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    int clicks = 0;
    void SetUp() override {
        // The viewport spans x 40 to 1040. With content 3000 wide, 2000 px remain to scroll, which
        // is what the normalised position 0 to 1 covers.
        Image* view = s.Widget("view", {540, 960}, {1000, 400});
        view->gameObject()->AddComponent<RectMask2D>();
        scroll = view->gameObject()->AddComponent<ScrollRect>();
        scroll->vertical = false;
        content = s.Rect("content", {0, 0}, {3000, 400}, view->gameObject());
        // With pivot and position both at the lower-left corner, the content's left edge starts at
        // the viewport's, at x = 40.
        content->SetPivot({0, 0});
        content->SetAnchoredPosition({0, 0});
        scroll->content = content;
        // An item far to the right, outside the viewport.
        Image* item = s.Widget("item", {2500, 200}, {200, 200}, content->gameObject());
        item->gameObject()->AddComponent<Button>()->onClick.AddListener([this] { ++clicks; });
    }
};

TEST_F(Scroll, NormalisedPositionMovesTheContent) {
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0, 1e-4f);
    std::vector<float> seen;
    scroll->onValueChanged.AddListener([&](Vector2 v) { seen.push_back(v.x); });
    scroll->SetHorizontalNormalizedPosition(1);
    EXPECT_NEAR(content->screenRect().xMax(), 1040, 1e-2f);  // the right edges meet
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NEAR(seen[0], 1, 1e-4f);
    scroll->SetHorizontalNormalizedPosition(0.5f);
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.5f, 1e-4f);
}

TEST_F(Scroll, AScrollbarAndTheContentMoveTogether) {
    auto* bar = s.Widget("bar", {540, 700}, {1000, 20})->gameObject()->AddComponent<Scrollbar>();
    scroll->horizontalScrollbar = bar;
    scroll->SetEnabled(false);  // listeners are wired when enabled
    scroll->SetEnabled(true);
    scroll->SetHorizontalNormalizedPosition(1);
    EXPECT_FLOAT_EQ(bar->value(), 1);
    // The bar's size is the visible share of the content, 1000 of 3000.
    EXPECT_NEAR(bar->size(), 1 / 3.0f, 1e-4f);
    bar->SetValue(0.5f);
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.5f, 1e-4f);
    // Disabling must take the listeners off again, or the next change of the bar would still move
    // the content.
    scroll->SetEnabled(false);
    bar->SetValue(0);  // unhooked
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.5f, 1e-4f);
}

TEST_F(Scroll, TheMaskHidesWhatIsOutsideTheViewport) {
    s.h.Tap({40 + 2500, 960 - 200 + 200});  // off the screen: nothing there
    EXPECT_EQ(clicks, 0);
    scroll->SetHorizontalNormalizedPosition(1);  // the item comes into view at x = 540 + 460 ...
    // The content has moved left by 2000, so its left edge is at -1960 and the item's centre at
    // -1960 + 2500 = 540, inside the viewport.
    Vector2 p = content->gameObject()->FindChild("item")->GetComponent<RectTransform>()->screenCenter();
    s.h.Tap(p);
    EXPECT_EQ(clicks, 1);
}

TEST_F(Scroll, AFlingGlidesOnAndSlowsDown) {
    s.h.Drag({900, 960}, {500, 960}, 0.1);
    // Dragging left gives a negative velocity, while the normalised position grows because the
    // content's right part comes into view.
    EXPECT_LT(scroll->velocity().x, -100);
    float after = scroll->horizontalNormalizedPosition();
    s.h.Step(10);
    float later = scroll->horizontalNormalizedPosition();
    EXPECT_GT(later, after);  // still moving left
    float v1 = std::fabs(scroll->velocity().x);
    s.h.Step(10);
    EXPECT_LT(std::fabs(scroll->velocity().x), v1);
    s.h.RunSeconds(5);
    // The comparison is exact: the glide has to stop completely, not merely become very slow.
    EXPECT_EQ(scroll->velocity(), Vector2(0, 0));
}

TEST_F(Scroll, PulledPastTheEdgeItSpringsBack) {
    s.h.Drag({300, 960}, {700, 960}, 0.1);  // the start is already at the left edge
    // During the drag the content may pass the viewport's left edge at x = 40; the second that
    // follows must bring it back.
    EXPECT_GT(content->screenRect().xMin(), 40);
    s.h.RunSeconds(1);
    EXPECT_NEAR(content->screenRect().xMin(), 40, 0.1f);
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0, 1e-3f);
}

TEST(CanvasGroup, AlphaAndFlagsCombineDownTheTree) {
    uitest::UiScene s;
    Image* panel = s.Widget("panel", {500, 500}, {300, 300});
    Image* icon = s.Widget("icon", {150, 150}, {50, 50}, panel->gameObject());
    icon->SetColor({1, 1, 1, 0.5f});
    auto* outer = panel->gameObject()->AddComponent<CanvasGroup>();
    auto* inner = icon->gameObject()->AddComponent<CanvasGroup>();
    outer->SetAlpha(0.5f);
    inner->SetAlpha(0.5f);
    // The icon's own alpha and both groups multiply: 0.5 * 0.5 * 0.5 = 0.125. Ignoring the parent
    // groups drops one factor and gives 0.25.
    EXPECT_FLOAT_EQ(icon->drawColor().a, 0.125f);
    inner->ignoreParentGroups = true;
    EXPECT_FLOAT_EQ(icon->drawColor().a, 0.25f);
    outer->SetAlpha(7);
    EXPECT_FLOAT_EQ(outer->alpha(), 1);
}

TEST(UiTweens, FadeFillAndValuesStopWithTheirWidget) {
    uitest::UiScene s;
    Image* img = s.Widget("bar", {500, 500}, {300, 30});
    auto* text = s.Rect("label", {500, 600}, {300, 60})->gameObject()->AddComponent<Text>();
    auto* group = img->gameObject()->AddComponent<CanvasGroup>();
    img->SetFillAmount(0);
    UiTweens::FillAmount(img, 1, 0.1f);
    UiTweens::Fade(text, 0, 0.1f);
    UiTweens::Fade(group, 0.35f, 0.1f);
    UiTweens::AnchorPosY(img->rectTransform(), 200, 0.1f);
    // Six steps cover the 0.1 s of the tweens, so each must have landed exactly on its end value.
    s.h.Step(6);
    EXPECT_FLOAT_EQ(img->fillAmount(), 1);
    EXPECT_FLOAT_EQ(text->color().a, 0);
    EXPECT_FLOAT_EQ(group->alpha(), 0.35f);
    EXPECT_FLOAT_EQ(img->rectTransform()->anchoredPosition().y, 200);
    // This tween lasts a full second, so it is still running when its widget is destroyed, and two
    // steps later its handle must report inactive.
    Tween t = UiTweens::FillAmount(img, 0, 1);
    EXPECT_TRUE(Tweens::IsTweening(img));
    Object::Destroy(img->gameObject());
    s.h.Step(2);
    EXPECT_FALSE(t.IsActive());
    // The cast selects the Graphic overload, as a bare nullptr would fit the CanvasGroup one too.
    // Without a target, the returned tween is inactive from the start.
    EXPECT_FALSE(UiTweens::Fade(static_cast<Graphic*>(nullptr), 0, 1).IsActive());
}

TEST(GradientTint, BlendsItsTwoColours) {
    GradientTint g;
    g.from = Color::black();
    g.to = Color::white();
    EXPECT_EQ(g.Evaluate(0.5f), Color(0.5f, 0.5f, 0.5f, 1));
    // A position beyond 1 is clamped to the end colour and not extrapolated past it.
    EXPECT_EQ(g.Evaluate(2), Color::white());
}

}  // namespace
