/*
 * Checks that anchors, pivots, offsets, rotation and scale turn into the right rectangle on the
 * screen. The tests place rectangles under a canvas, change one input at a time and compare
 * screenRect with values worked out by hand. On the fixture's screen the canvas scale is 1, so
 * canvas units and pixels agree until a test resizes the screen. Others check that a RectTransform
 * takes the place of a plain transform, with its scale, its clones and its children intact.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/core/Screen.h"
#include "engine/tween/TransformTweens.h"

using namespace engine;
using namespace engine::ui;

namespace {

TEST(Canvas, ScalesTheReferenceResolutionToTheScreen) {
    struct Case {
        int w, h;
        float match;
        float scale;
    };
    // The expected scales follow from a reference of 1080 x 1920. At 1080 x 3840 the width ratio
    // is 1 and the height ratio 2, and match picks between them: 0 gives 1, 1 gives 2. In the
    // first three rows both ratios are equal, so match makes no difference.
    const Case cases[] = {
        {1080, 1920, 0.5f, 1.0f},
        {540, 960, 0.5f, 0.5f},
        {2160, 3840, 0.0f, 2.0f},
        {1080, 3840, 0.0f, 1.0f},  // matching the width
        {1080, 3840, 1.0f, 2.0f},  // matching the height
    };
    for (const auto& c : cases) {
        engine::testing::Harness h;
        Screen::SetSize(c.w, c.h);
        auto* canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f) << c.w << "x" << c.h;
        auto* root = dynamic_cast<RectTransform*>(canvas->transform());
        ASSERT_NE(root, nullptr);
        // The canvas's own rectangle must cover the whole screen in pixels, whatever the scale.
        Rect sr = root->screenRect();
        EXPECT_NEAR(sr.width, static_cast<float>(c.w), 0.01f);
        EXPECT_NEAR(sr.height, static_cast<float>(c.h), 0.01f);
    }
}

TEST(RectTransform, AnchorsPivotAndOffsetsPlaceTheRectangle) {
    uitest::UiScene s;
    auto* panel = s.Rect("panel", {540, 960}, {400, 200});
    // Only the pivot changes, not the anchored position, so the panel shifts: it now spans x 540
    // to 940 and y 760 to 960.
    panel->SetPivot({0, 1});  // the anchored position is now the upper-left corner
    Rect r = panel->screenRect();
    EXPECT_NEAR(r.x, 540, 1e-3f);
    EXPECT_NEAR(r.yMax(), 960, 1e-3f);
    EXPECT_NEAR(r.width, 400, 1e-3f);

    // A child stretched over its parent with 10 px margins.
    auto* go = GameObject::Create("inner", panel->gameObject());
    auto* inner = go->AddComponent<RectTransform>();
    inner->Stretch();
    inner->SetOffsetMin({10, 10});
    inner->SetOffsetMax({-10, -10});
    Rect ir = inner->screenRect();
    EXPECT_NEAR(ir.x, 550, 1e-3f);
    EXPECT_NEAR(ir.width, 380, 1e-3f);
    EXPECT_NEAR(ir.height, 180, 1e-3f);
    // With stretched anchors sizeDelta is the difference from the parent's size: 380 - 400 and 180
    // - 200, both -20.
    EXPECT_EQ(inner->sizeDelta(), Vector2(-20, -20));

    // Anchored to the top-right corner of the screen.
    auto* badge = s.Rect("badge", {0, 0}, {100, 100});
    badge->SetAnchors({1, 1}, {1, 1});
    badge->SetPivot({1, 1});
    // Measured from the corner at (1080, 1920), the badge's upper-right corner lands at (1060,
    // 1890).
    badge->SetAnchoredPosition({-20, -30});
    Rect br = badge->screenRect();
    EXPECT_NEAR(br.xMax(), 1060, 1e-3f);
    EXPECT_NEAR(br.yMax(), 1890, 1e-3f);
}

TEST(RectTransform, FollowsItsParentAndScreenChanges) {
    uitest::UiScene s;
    // The width of 0 is added to the span between the anchors, so the bar is as wide as the
    // canvas.
    auto* bar = s.Rect("bar", {0, 0}, {0, 100});
    bar->SetAnchors({0, 1}, {1, 1});  // across the top
    bar->SetPivot({0.5f, 1});
    EXPECT_NEAR(bar->screenRect().width, 1080, 1e-3f);
    Screen::SetSize(1440, 2560);  // a bigger phone: the canvas grows by 4/3
    Rect r = bar->screenRect();
    EXPECT_NEAR(r.width, 1440, 0.01f);
    EXPECT_NEAR(r.height, 100 * 4.0f / 3.0f, 0.01f);
    EXPECT_NEAR(r.yMax(), 2560, 0.01f);
}

TEST(RectTransform, AMoveThroughThePlainTransformMovesTheAnchoredPosition) {
    uitest::UiScene s;
    auto* w = s.Rect("w", {100, 100}, {50, 50});
    // A local move of (20, 5) must add the same amount to the anchored position, giving (120,
    // 105).
    w->SetLocalPosition(w->localPosition() + Vector3{20, 5, 0});
    EXPECT_EQ(w->anchoredPosition(), Vector2(120, 105));
    TransformTweens::LocalMoveX(w, w->localPosition().x + 30, 0.1f);
    s.h.Step(6);
    EXPECT_NEAR(w->anchoredPosition().x, 150, 1e-3f);
    EXPECT_NEAR(w->screenCenter().x, 150, 1e-3f);
}

TEST(RectTransform, ReplacesThePlainTransformAndSurvivesCloning) {
    uitest::UiScene s;
    auto* go = GameObject::Create("plain", s.canvasObject);
    go->transform()->SetLocalScale({2, 2, 2});
    auto* rt = go->AddComponent<RectTransform>();
    // The object's transform is now the new component, so a pointer taken before AddComponent is
    // no longer its transform.
    EXPECT_EQ(go->transform(), rt);
    EXPECT_EQ(rt->localScale(), Vector3(2, 2, 2));
    rt->SetSizeDelta({30, 40});
    RectTransform::CreateStretched("fill", go);
    GameObject* copy = GameObject::Instantiate(go, s.canvasObject->transform());
    auto* crt = dynamic_cast<RectTransform*>(copy->transform());
    ASSERT_NE(crt, nullptr);
    EXPECT_EQ(crt->sizeDelta(), Vector2(30, 40));
    // The copy is still a rect to its children: the copied filler spans it.
    auto* fill = dynamic_cast<RectTransform*>(copy->child(0)->transform());
    ASSERT_NE(fill, nullptr);
    // The filler spans the copy's 30 x 40, doubled by the scale that was set on the plain
    // transform and carried over: 60 x 80.
    EXPECT_NEAR(fill->screenRect().width, 60, 1e-3f);
    EXPECT_NEAR(fill->screenRect().height, 80, 1e-3f);
}

TEST(RectTransform, AWidgetOnAPlainObjectBringsItsRectangle) {
    uitest::UiScene s;
    auto* go = GameObject::Create("icon", s.canvasObject);
    go->transform()->SetLocalPosition({0, 0, 0});
    auto* img = go->AddComponent<Image>();
    ASSERT_NE(img->rectTransform(), nullptr);
    EXPECT_EQ(img->rectTransform()->screenCenter(), Vector2(540, 960));  // centred on its parent
}

TEST(RectTransform, RotationAndScaleAreInTheWorldCorners) {
    uitest::UiScene s;
    auto* w = s.Rect("w", {540, 960}, {100, 50});
    w->SetLocalEulerAngles({0, 0, 90});
    w->SetLocalScale({2, 2, 1});
    Rect r = w->screenRect();
    EXPECT_NEAR(r.width, 100, 1e-2f);  // 50 tall, turned and doubled
    EXPECT_NEAR(r.height, 200, 1e-2f);
    // The turned rectangle reaches 100 px above its centre but only 50 px to the side, so 90 px up
    // is inside and 90 px right is outside.
    EXPECT_TRUE(w->ContainsScreenPoint({540, 960 + 90}));
    EXPECT_FALSE(w->ContainsScreenPoint({540 + 90, 960}));
    w->SetLocalScale({0, 0, 0});
    EXPECT_FALSE(w->ContainsScreenPoint({540, 960}));  // scaled to nothing: not hit
}

}  // namespace
