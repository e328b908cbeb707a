/*
 * Checks which inks the bar offers, in what order, and what picking, applying and scrolling them
 * sets off. Two plain tests cover the palette queries and the arrow's target calculation with
 * tables of cases. The fixture answers the bar's questions for pack and index from its own fields,
 * and records inks and other events in lists. Taps go through the UI event system, while item
 * reports are read back from the analytics file. The bar must be filled with InitColorPalette
 * before it is shown, which FillAndShow does in that order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/analytics/AnalyticsManager.h"
#include "game/analytics/AppMetricaComp.h"
#include "game/analytics/AppMetricaEventSender.h"
#include "game/core/Config.h"
#include "game/core/EventBus.h"
#include "game/stages/ink/InkBarInstall.h"

namespace {

using engine::GameObject;
namespace ui = engine::ui;

// A palette small enough to read: two packs named `first` (the second is never searched).
ColorPalette SmallPalette() {
    ColorPalette p;
    p.colorItems = {{"black", ColorNames::Black, {0, 0, 0, 1}, {}, {}}, {"red", ColorNames::Red, {1, 0, 0, 1}, {}, {}}};
    // The contour inks of `t0` are Red then Black, the reverse of the item order above, so a
    // result in palette order cannot pass for one in contour order. Index 0 occurs again in the
    // pack named `second`, with a different ink.
    p.packStartColors = {
        {"a", PackNames::first, {{"t0", 0, {ColorNames::Red, ColorNames::Black}, {ColorNames::Black}}, {"t1", 1, {}, {}}}},
        {"b", PackNames::first, {{"t2", 2, {ColorNames::Black}, {ColorNames::Red}}}},
        {"c", PackNames::second, {{"t0", 0, {ColorNames::Blue}, {}}}},
    };
    return p;
}

TEST(ColorPaletteQueries, TheFirstPackOfTheNameAndItsIndexAnswerOrNothingWithTheLoggedError) {
    engine::testing::Harness h;
    const ColorPalette p = SmallPalette();
    struct Case {
        PackNames pack;
        int index;
        std::vector<ColorNames> counter, painting;  // empty: none
    };
    const Case cases[] = {
        {PackNames::first, 0, {ColorNames::Red, ColorNames::Black}, {ColorNames::Black}},
        {PackNames::first, 1, {}, {}},        // lists empty
        {PackNames::first, 2, {}, {}},        // only in a later pack of the same name
        {PackNames::first, 5, {}, {}},        // no such index
        {PackNames::twelfth, 0, {}, {}},      // no such pack
        {PackNames::second, 0, {ColorNames::Blue}, {}},
    };
    for (const auto& c : cases) {
        // Cleared for each case, so the count below belongs to this case alone.
        h.ClearLogs();
        const auto* counter = p.GetColorsByPackNameAndIndex(c.pack, c.index);
        const auto* painting = p.GetColorsPaintingColors(c.pack, c.index);
        // A null answer is compared as an empty list, so this line cannot tell the two apart; the
        // log count below is what separates them.
        EXPECT_EQ(counter ? *counter : std::vector<ColorNames>{}, c.counter) << EnumName(c.pack) << " " << c.index;
        EXPECT_EQ(painting ? *painting : std::vector<ColorNames>{}, c.painting) << EnumName(c.pack) << " " << c.index;
        // Each query that answers null must log the error once. A pack that does not exist makes
        // both queries fail and gives 2; two found lists give 0, even if they are empty.
        EXPECT_EQ(h.LogCount("Can't find this pack or index"), size_t(!counter) + size_t(!painting));
    }
    EXPECT_EQ(p.GetColorItemByColorName(ColorNames::Red)->name, "red");
    EXPECT_EQ(p.GetColorItemByColorName(ColorNames::Lilac), nullptr);
    EXPECT_TRUE(h.LogContains("Can't find ColorItem with with color names"));
}

TEST(InksBarArrowTarget, OnePageRoundedToTwoDecimalsAndKeptInsideTheBar) {
    struct Case {
        float value, page, step, target;
    };
    // The sign of `step` is the direction and its size the number of pages. 0 + 0.231 becomes
    // 0.23; 0.9 + 0.231 passes the end and becomes 1; 0.5 - 4 x 0.2 falls below the start and
    // becomes 0; 0.5 + 2 x 0.1 gives 0.7.
    const Case cases[] = {{0, 0.231f, 1, 0.23f}, {0.23f, 0.231f, 1, 0.46f}, {0.9f, 0.231f, 1, 1},
                          {0.1f, 0.231f, -1, 0}, {0.5f, 0.2f, -4, 0}, {0.5f, 0.1f, 2, 0.7f}, {1, 0.231f, 1, 1}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(InksBarArrow::ScrollTarget(c.value, c.page, c.step), c.target) << c.value;
}

// The game scene reduced to the ink bar on a canvas, the content's palette in `Config`, the
// analytics outbox, and a confirmed tattoo whose colour pack and index the bar asks for.
struct InkBar : ::testing::Test {
    engine::testing::Harness h;
    // The answers that the handlers Pack and Index give to the bar. A test that wants another
    // tattoo must change them before InitColorPalette asks.
    PackNames pack = PackNames::first;
    int colorIndex = 0;
    InkBarObjects bar;
    std::vector<std::string> events;
    std::vector<engine::Color> inks;

    void SetUp() override {
        auto* analytics = GameObject::Create("AnalyticsManager");
        analytics->AddComponent<AnalyticsManager>();
        analytics->AddComponent<AppMetricaComp>();
        analytics->GetComponent<AnalyticsManager>()->Init();
        GameObject::Create("Sender")->AddComponent<AppMetricaEventSender>();
        GameObject::Create("Config")->AddComponent<Config>();
        // These first two handlers return values: the bar asks through the bus, and they answer.
        // They are in place before the bar is installed.
        EventBus::OnTattoPackColorNamesGetted.SubscribeFunction(this, &Pack);
        EventBus::OnTattoPackTattoColorIndex.SubscribeFunction(this, &Index);
        EventBus::OnToolInkChanged.SubscribeFunction(this, &Ink);
        EventBus::OnMovementStarted.SubscribeFunction(this, &Movement);
        EventBus::OnTattooMachineSpeedBoosterButtonShowed.SubscribeFunction(this, &Booster);
        EventBus::OnToolsMovementAreaActiveChanged.SubscribeFunction(this, &Area);
        EventBus::OnTooltipActivityChanged.SubscribeFunction(this, &Tooltip);
        EventBus::OnSingleHapticCalled.SubscribeFunction(this, &Haptic);
        auto* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<ui::Canvas>();
        // Comes after the Config object, because the waking bar puts the content's palette there.
        bar = InstallInkSelectionBar(*canvas);
        h.Step();
    }
    void TearDown() override {
        // The bus is static and holds this fixture as context, so each subscription is undone with
        // the same pair before the fixture is destroyed.
        EventBus::OnTattoPackColorNamesGetted.UnsubscribeFunction(this, &Pack);
        EventBus::OnTattoPackTattoColorIndex.UnsubscribeFunction(this, &Index);
        EventBus::OnToolInkChanged.UnsubscribeFunction(this, &Ink);
        EventBus::OnMovementStarted.UnsubscribeFunction(this, &Movement);
        EventBus::OnTattooMachineSpeedBoosterButtonShowed.UnsubscribeFunction(this, &Booster);
        EventBus::OnToolsMovementAreaActiveChanged.UnsubscribeFunction(this, &Area);
        EventBus::OnTooltipActivityChanged.UnsubscribeFunction(this, &Tooltip);
        EventBus::OnSingleHapticCalled.UnsubscribeFunction(this, &Haptic);
    }

    const ColorPalette& palette() { return *Config::I()->colorPalette; }
    // The tattoo stage fills the bar while the stencil goes on, and shows it at the contour.
    void FillAndShow() {
        bar.bottles->InitColorPalette();
        EventBus::OnInkBarShowed.Raise();
        h.RunSeconds(1.5);
    }
    std::vector<ColorNames> BarOrder() {
        std::vector<ColorNames> out;
        for (ColorBottle* b : bar.bottles->BottlesInBarOrder()) out.push_back(b->colorNames());
        return out;
    }
    // Returns false when the object or its RectTransform is missing or when the event system does
    // not accept the tap. The settling time passes in either case, so timings in the tests do not
    // depend on the result.
    bool Tap(const std::string& name, double settle = 0.2) {
        GameObject* go = GameObject::Find(name);
        auto* rt = go ? go->GetComponent<ui::RectTransform>() : nullptr;
        const bool ok = rt && ui::EventSystem::Tap(rt);
        h.RunSeconds(settle);
        return ok;
    }
    // A missing bottle, a missing mark and a hidden mark all give false. The tests therefore tap a
    // bottle successfully before they expect its mark to be gone.
    static bool CheckMarked(const std::string& bottle) {
        GameObject* go = GameObject::Find(bottle);
        GameObject* mark = go ? go->FindChild("CheckMark") : nullptr;
        return mark && mark->activeInHierarchy();
    }
    // Reads the outbox from disk, one JSON object per line. Parsing without exceptions lets a
    // broken line be skipped, and a file that cannot be opened gives an empty list. The ordered
    // JSON type keeps the key order, so reports can be compared as text.
    std::vector<nlohmann::ordered_json> ItemSelects() const {
        std::vector<nlohmann::ordered_json> out;
        std::ifstream in(h.dataDir() / "analytics" / "appmetrica.jsonl");
        std::string line;
        while (std::getline(in, line)) {
            auto j = nlohmann::ordered_json::parse(line, nullptr, false);
            if (j.is_object() && j.value("event", "") == "Item_Select") out.push_back(j["params"]);
        }
        return out;
    }
    size_t Count(const std::string& what) const { return size_t(std::count(events.begin(), events.end(), what)); }

    static InkBar* S(void* c) { return static_cast<InkBar*>(c); }
    static PackNames Pack(void* c) { return S(c)->pack; }
    static int Index(void* c) { return S(c)->colorIndex; }
    static void Ink(void* c, const engine::Color& color) { S(c)->inks.push_back(color); }
    static void Movement(void* c) { S(c)->events.push_back("movement"); }
    static void Booster(void* c) { S(c)->events.push_back("booster"); }
    static void Area(void* c, bool on) { S(c)->events.push_back(on ? "area on" : "area off"); }
    static void Tooltip(void* c, TooltipSelectorType t, bool on) {
        S(c)->events.push_back(std::string(EnumName(t)) + (on ? " on" : " off"));
    }
    static void Haptic(void* c, HapticType) { S(c)->events.push_back("haptic"); }
};

TEST_F(InkBar, TheTattoosContourInksLeadTheBarThenEveryOtherInkOnceAndItsPaintingInksMoveToTheFront) {
    ASSERT_TRUE(Config::I()->colorPalette) << "the content's palette reaches Config when the bar wakes";
    const ColorPalette& p = palette();
    const auto* start = p.GetColorsByPackNameAndIndex(pack, colorIndex);
    const auto* painting = p.GetColorsPaintingColors(pack, colorIndex);
    ASSERT_TRUE(start && painting);
    bar.bottles->InitColorPalette();
    h.Step();
    // Builds the expected order independently: first the tattoo's contour inks, then every palette
    // ink not yet listed, in palette order.
    std::vector<ColorNames> expected(start->begin(), start->end());
    for (const auto& item : p.colorItems)
        if (std::find(expected.begin(), expected.end(), item.colorName) == expected.end()) expected.push_back(item.colorName);
    EXPECT_EQ(BarOrder(), expected);
    // As many bottles as palette items, so no ink is missing or doubled.
    EXPECT_EQ(bar.bottles->BottlesInBarOrder().size(), p.colorItems.size());

    bar.bottles->MoveColorBottlesToPaintingStageOrder();
    const std::vector<ColorNames> order = BarOrder();
    // Must hold before the next check, which takes as many entries from the front as there are
    // painting inks. Only this front section is compared; the order behind it is left open.
    ASSERT_GE(order.size(), painting->size());
    EXPECT_EQ(std::vector<ColorNames>(order.begin(), order.begin() + long(painting->size())), *painting);
    EXPECT_EQ(bar.bottles->BottlesInBarOrder().front()->gameObject()->name(), "Ink_" + std::string(EnumName(painting->front())));
}

TEST_F(InkBar, ATattooWithoutAPaletteEntryGetsEveryInkInPaletteOrder) {
    // An index with no palette entry, set before InitColorPalette because the bar asks for it
    // during that call.
    colorIndex = 999;
    bar.bottles->InitColorPalette();
    h.Step();
    std::vector<ColorNames> expected;
    for (const auto& item : palette().colorItems) expected.push_back(item.colorName);
    EXPECT_EQ(BarOrder(), expected);
    EXPECT_TRUE(h.LogContains("Can't find this pack or index"));
}

TEST_F(InkBar, TappingInksMovesTheOneCheckMarkAndReportsEveryNewPick) {
    FillAndShow();
    const ColorItem* black = palette().GetColorItemByColorName(ColorNames::Black);
    const ColorItem* red = palette().GetColorItemByColorName(ColorNames::Red);
    ASSERT_TRUE(Tap("Ink_Black"));
    ASSERT_TRUE(Tap("Ink_Red"));
    EXPECT_TRUE(CheckMarked("Ink_Red"));
    EXPECT_FALSE(CheckMarked("Ink_Black"));
    // Taken just before the repeated tap, so any haptic it causes shows up as a difference,
    // whatever the earlier taps produced.
    const size_t haptics = Count("haptic");
    ASSERT_TRUE(Tap("Ink_Red"));  // already selected: nothing at all
    EXPECT_EQ(Count("haptic"), haptics);
    ASSERT_EQ(inks.size(), 2u);
    EXPECT_EQ(inks[0], black->paintingItem);
    EXPECT_EQ(inks[1], red->paintingItem);
    const auto selects = ItemSelects();
    // Three taps but two reports, as the second tap on the red ink changes nothing.
    ASSERT_EQ(selects.size(), 2u);
    // The expected text is parsed and dumped again, so only content and key order matter, not
    // spacing.
    EXPECT_EQ(selects[1].dump(), nlohmann::ordered_json::parse(
                                     R"({"ink":{"name":")" + red->name + R"(","rarity":"common","unlock_type":"standard_free"}})")
                                     .dump());
    EXPECT_TRUE(h.LogContains("Ink chosen: " + red->name));
}

TEST_F(InkBar, ApplyStartsTheMachineOnceAndOnlyAfterAContourInkIsChosen) {
    FillAndShow();
    // The tap itself must be accepted, so the check below shows that the button held back, not
    // that it was missed.
    ASSERT_TRUE(Tap("ApplyContourColorButton"));
    EXPECT_EQ(Count("movement"), 0u) << "no ink yet: the machine would run dry";
    ASSERT_TRUE(Tap("Ink_Black"));
    GameObject* apply = GameObject::Find("ApplyContourColorButton");
    ASSERT_NE(apply, nullptr);
    auto* rt = apply->GetComponent<ui::RectTransform>();
    // Tapped directly and not through the helper, whose settling time would come in between. The
    // two taps are only two frames apart, so the second arrives while the first is still being
    // carried out.
    ui::EventSystem::Tap(rt);
    h.Step(2);
    ui::EventSystem::Tap(rt);
    h.RunSeconds(1.0);
    EXPECT_EQ(Count("movement"), 1u);
    EXPECT_EQ(Count("booster"), 1u);
    EXPECT_FALSE(bar.bar->_bar->activeSelf()) << "the bar hides for the contour";
    EXPECT_FLOAT_EQ(bar.bar->_inkBar->localScale().x, 0);
    EXPECT_TRUE(bar.bar->isContourStepCompleted());
}

TEST_F(InkBar, AtThePaintingStepTheContourInkComesBackSelectedAndPaintingMayBegin) {
    FillAndShow();
    ASSERT_TRUE(Tap("Ink_Red"));
    ASSERT_TRUE(Tap("ApplyContourColorButton", 1.0));
    // Forgets the contour step, so that the counts below belong to the painting step. The
    // analytics file is not cleared and keeps the report of the first pick.
    inks.clear();
    events.clear();
    EventBus::OnInkBarShowed.Raise();
    // The contour ink returns 0.75 s after the bar is shown. This stops at 0.7 s, just before it,
    // and the next 0.2 s leads to 0.9 s, just after.
    h.RunSeconds(0.7);
    EXPECT_TRUE(inks.empty()) << "not before 0.75 s";
    h.RunSeconds(0.2);
    ASSERT_EQ(inks.size(), 1u);
    EXPECT_EQ(inks[0], palette().GetColorItemByColorName(ColorNames::Red)->paintingItem);
    EXPECT_TRUE(CheckMarked("Ink_Red"));
    EXPECT_EQ(Count("InfinitySign on"), 1u);
    EXPECT_EQ(Count("area on"), 1u);
    EXPECT_FALSE(GameObject::Find("ApplyContourColorButton")) << "no apply button at the painting step";
    // Later picks change the ink only.
    ASSERT_TRUE(Tap("Ink_Black"));
    // Still one from the ink that came back on its own; a pick by hand must not start the painting
    // again.
    EXPECT_EQ(Count("area on"), 1u);
    EXPECT_EQ(inks.size(), 2u);
    // The file covers both steps: Red at the contour, Red selected again for painting, then Black.
    EXPECT_EQ(ItemSelects().size(), 3u) << "each pick, and the re-selection, is reported";
}

TEST_F(InkBar, TheArrowsPageThroughTheBarAndGoAwayAtTheirEnd) {
    FillAndShow();
    InksBarArrow* left = bar.bar->_leftArrow.get();
    InksBarArrow* right = bar.bar->_rightArrow.get();
    ui::Scrollbar* scrollbar = bar.bar->_scrollbar.get();
    ASSERT_TRUE(left && right && scrollbar);
    EXPECT_FLOAT_EQ(scrollbar->value(), 0);
    EXPECT_FLOAT_EQ(left->transform()->localScale().x, 0) << "nothing to the left";
    EXPECT_FLOAT_EQ(right->transform()->localScale().x, 1);
    left->ScrollContent();
    h.RunSeconds(1.2);
    EXPECT_FLOAT_EQ(scrollbar->value(), 0) << "the left end stays where it is";

    // A click of a tenth of a second: one page, gliding over a second.
    const float page = scrollbar->size();
    // The bounds make the checks below meaningful: a page large enough for its movement to be
    // measured, and small enough that one click stays well short of the right end.
    ASSERT_GT(page, 0.05f);
    ASSERT_LT(page, 0.5f);
    const engine::Vector2 at = ui::EventSystem::ScreenPoint(right->gameObject()->GetComponent<ui::RectTransform>());
    h.Press(at);
    h.RunSeconds(0.1);
    h.Release(at);
    h.RunSeconds(0.4);
    EXPECT_GT(scrollbar->value(), 0.01f);
    // Half a second after the press the bar is under way but has not arrived, which tells a glide
    // from a jump. By 1.2 s the one-second glide is over and the exact target is checked.
    EXPECT_LT(scrollbar->value(), InksBarArrow::ScrollTarget(0, page, 1));
    h.RunSeconds(0.7);
    EXPECT_NEAR(scrollbar->value(), InksBarArrow::ScrollTarget(0, page, 1), 1e-4);
    EXPECT_FLOAT_EQ(left->transform()->localScale().x, 1);

    // Held: a page a second up to the right end, where the right arrow goes away.
    h.Press(at);
    // Kept down long enough to reach the end from the first page, then given time for the last
    // glide to finish.
    h.RunSeconds(6);
    h.Release(at);
    h.RunSeconds(1.2);
    EXPECT_FLOAT_EQ(scrollbar->value(), 1);
    EXPECT_FLOAT_EQ(right->transform()->localScale().x, 0);
    EXPECT_FLOAT_EQ(left->transform()->localScale().x, 1);
}

TEST_F(InkBar, AStartInkWithoutABottleColourIsSkippedAndAnInkListedTwiceGetsOneBottle) {
    auto small = std::make_shared<ColorPalette>(SmallPalette());
    // Red is taken, Lilac has no item in this palette and is skipped with an error, and the second
    // Red is dropped. Black then follows as the only ink left, which gives Red, Black.
    small->packStartColors[0].itemStartColors[0].startCounterColors = {ColorNames::Red, ColorNames::Lilac, ColorNames::Red};
    Config::I()->colorPalette = small;
    bar.bottles->InitColorPalette();
    h.Step();
    EXPECT_EQ(BarOrder(), (std::vector<ColorNames>{ColorNames::Red, ColorNames::Black}));
    EXPECT_TRUE(h.LogContains("Can't find ColorItem with with color names"));
}

TEST_F(InkBar, ABottleWithoutAPaletteGivesAClearLineAndAnEmptyBar) {
    // Removed after the install, since the bar puts a palette into Config when it wakes. Filling
    // the bar must then log the reason and create no bottles.
    Config::I()->colorPalette = nullptr;
    bar.bottles->InitColorPalette();
    h.Step();
    EXPECT_TRUE(bar.bottles->BottlesInBarOrder().empty());
    EXPECT_TRUE(h.LogContains("there is no colour palette"));
}

}  // namespace
