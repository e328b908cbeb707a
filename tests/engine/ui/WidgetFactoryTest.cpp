/*
 * Checks the factory functions that create a named widget under a parent in one call. The fixture
 * supplies a panel of known place and size, and each test compares the resulting screen rectangles
 * with numbers derived from it. The last test joins a button and its label with the event system,
 * since the label covers the button and must not take its taps.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ShapeSprites.h"
#include "engine/ui/Text.h"

using namespace engine;
using namespace engine::ui;

namespace {

// Widgets made by the factories inside a 400 x 200 panel whose lower-left corner is at (100, 300).
struct Factory : ::testing::Test {
    // Must stay declared before panel, whose initialiser already uses this scene.
    uitest::UiScene ui;
    RectTransform* panel = ui.Rect("Panel", {300, 400}, {400, 200});
};

// The position gives the widget's centre, measured from the anchor point. In the second case that
// is (100 + 20, 300 + 10) = (120, 310), and taking off half of 40 x 20 puts the lower-left corner
// at (100, 300).
TEST_F(Factory, AWidgetSitsAtItsAnchorPointOffsetByItsPositionAndSized) {
    struct Case {
        Vector2 anchor, position, size;
        Rect expected;  // on screen
    } cases[] = {
        {{0.5f, 0.5f}, {0, 0}, {100, 50}, {250, 375, 100, 50}},
        {{0, 0}, {20, 10}, {40, 20}, {100, 300, 40, 20}},
        {{1, 1}, {-30, -30}, {60, 60}, {440, 440, 60, 60}},
        {{0.5f, 0}, {0, -25}, {200, 50}, {200, 250, 200, 50}},  // hangs below the panel
    };
    for (const Case& c : cases) {
        RectTransform* rt = RectTransform::Create("W", panel->gameObject(), c.anchor, c.position, c.size);
        EXPECT_EQ(rt->gameObject()->name(), "W");
        EXPECT_EQ(rt->gameObject()->transform(), rt) << "the rect replaces the plain transform";
        EXPECT_EQ(rt->parent(), panel);
        const Rect r = rt->screenRect();
        EXPECT_NEAR(r.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(r.y, c.expected.y, 1e-3f);
        EXPECT_NEAR(r.width, c.expected.width, 1e-3f);
        EXPECT_NEAR(r.height, c.expected.height, 1e-3f);
    }
}

TEST_F(Factory, AStretchedWidgetFillsItsParentInsideTheInsetAndFollowsItsSize) {
    RectTransform* full = RectTransform::CreateStretched("Full", panel->gameObject());
    RectTransform* inset = RectTransform::CreateStretched("Inset", panel->gameObject(), 10);
    // A negative inset grows the widget beyond its parent, here by 8 px on every side.
    RectTransform* outset = RectTransform::CreateStretched("Outset", panel->gameObject(), -8);
    EXPECT_EQ(full->screenRect(), (Rect{100, 300, 400, 200}));
    EXPECT_EQ(inset->screenRect(), (Rect{110, 310, 380, 180}));
    EXPECT_EQ(outset->screenRect(), (Rect{92, 292, 416, 216}));
    // The panel grows about its centre at x = 300 and now spans 0 to 600, so the inset widget runs
    // from 10 to 590.
    panel->SetSizeDelta({600, 200});
    EXPECT_EQ(inset->screenRect(), (Rect{10, 310, 580, 180}));
}

TEST_F(Factory, AButtonsLabelCoversItButLeavesItsTapsToIt) {
    Button* button = Button::Create("Buy", panel->gameObject(), {0.5f, 0.5f}, {0, 0}, {200, 80}, Color(1, 0, 0, 1));
    auto* image = button->gameObject()->GetComponent<Image>();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->sprite, ShapeSprites::RoundedRect());
    EXPECT_EQ(image->type, Image::Type::Sliced);
    EXPECT_TRUE(image->raycastTarget);

    // No name is passed, so the label is called after its parent, "Buy" plus "Label"; the later
    // call passes "Price" instead.
    Text* label = Text::CreateLabel(button->gameObject(), "Buy now", 40);
    EXPECT_EQ(label->gameObject()->name(), "BuyLabel");
    EXPECT_EQ(label->text(), "Buy now");
    EXPECT_EQ(label->rectTransform()->screenRect(), static_cast<RectTransform*>(button->transform())->screenRect());
    EXPECT_EQ(Text::CreateLabel(button->gameObject(), "x", 20, Color::white(), "Price")->gameObject()->name(), "Price");

    // The finger over the label finds the button, and a tap there clicks it.
    EXPECT_EQ(EventSystem::RaycastTop(EventSystem::ScreenPoint(label->rectTransform())), button->gameObject());
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    // Tapping by the label's rectangle counts as reaching it, although the button below is what
    // gets the click.
    ASSERT_TRUE(EventSystem::Tap(label->rectTransform()));
    ui.h.Step();
    EXPECT_EQ(clicks, 1);
}

}  // namespace
